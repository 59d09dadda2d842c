#include "host/terminal/symbol_coverage.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

namespace vyne::host {
namespace {

// Worked out from the shapes of the block elements in 8 x 8 pixels.
TEST(SymbolCoverage, BlocksShadesAndBrailleCoverTheirShareOfTheCell) {
    struct Case {
        char32_t symbol;
        std::optional<int> pixels;
    };
    const Case cases[] = {
        {U' ', 0},  {U'█', 64}, {U'▀', 32}, {U'▄', 32},           {U'▁', 8},  {U'▇', 56},
        {U'▏', 8},  {U'▉', 56}, {U'▌', 32}, {U'▐', 32},           {U'▔', 8},  {U'▕', 8},
        {U'▖', 16}, {U'▚', 32}, {U'▙', 48}, {U'▟', 48},           {U'░', 16}, {U'▒', 32},
        {U'▓', 48}, {U'⠁', 8},  {U'⣿', 64}, {U'A', std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coveredPixels(c.symbol), c.pixels) << "U+" << std::hex << int(c.symbol);
    }
}

TEST(SymbolCoverage, QuadrantsAndBarsLieWhereTheirNamesSay) {
    EXPECT_EQ(symbolPixels(U'▝'), (Glyph{0x0F, 0x0F, 0x0F, 0x0F, 0, 0, 0, 0}));  // upper right
    EXPECT_EQ(symbolPixels(U'▖'), (Glyph{0, 0, 0, 0, 0xF0, 0xF0, 0xF0, 0xF0}));  // lower left
    EXPECT_EQ(symbolPixels(U'▂'), (Glyph{0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));        // lower quarter
    EXPECT_EQ(symbolPixels(U'▎'), (Glyph{0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0}));
    EXPECT_EQ(symbolPixels(U'▕'), (Glyph{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(symbolPixels(U'░'), std::nullopt) << "a shade is no shape";
}

TEST(SymbolCoverage, EveryBlockSymbolHasItsPixels) {
    for (const char32_t symbol : blockSymbols()) {
        EXPECT_TRUE(symbolPixels(symbol)) << "U+" << std::hex << int(symbol);
    }
    EXPECT_EQ(blockSymbols().front(), U' ');
}

// Reverse video shows a block's complement: the ten bars that no block
// symbol has, from the top and from the right, after the 30 as they are.
TEST(SymbolCoverage, ReverseVideoAddsTheUpperAndRightBars) {
    struct Reversed {
        char32_t symbol;
        CellBits pixels;
    };
    const Reversed reversed[] = {
        {U'▁', 0xFFFFFFFFFFFFFF00ULL},  // upper seven eighths
        {U'▂', 0xFFFFFFFFFFFF0000ULL},  // upper three quarters
        {U'▃', 0xFFFFFFFFFF000000ULL},  // upper five eighths
        {U'▅', 0xFFFFFF0000000000ULL},  // upper three eighths
        {U'▆', 0xFFFF000000000000ULL},  // upper quarter
        {U'▊', 0x0303030303030303ULL},  // right quarter
        {U'▋', 0x0707070707070707ULL},  // right three eighths
        {U'▍', 0x1F1F1F1F1F1F1F1FULL},  // right five eighths
        {U'▎', 0x3F3F3F3F3F3F3F3FULL},  // right three quarters
        {U'▏', 0x7F7F7F7F7F7F7F7FULL},  // right seven eighths
    };
    const auto& shapes = shownShapes();
    for (std::size_t i = 0; i < blockSymbols().size(); ++i) {
        EXPECT_EQ(shapes[i].symbol, blockSymbols()[i]);
        EXPECT_FALSE(shapes[i].inverted);
    }
    for (std::size_t i = 0; i < std::size(reversed); ++i) {
        const ShownShape& shape = shapes[blockSymbols().size() + i];
        EXPECT_EQ(shape.symbol, reversed[i].symbol) << i;
        EXPECT_TRUE(shape.inverted) << i;
        EXPECT_EQ(shape.pixels, reversed[i].pixels) << "U+" << std::hex << int(shape.symbol);
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            EXPECT_NE(shapes[i].pixels, shapes[j].pixels) << i << " and " << j;
        }
    }
}

}  // namespace
}  // namespace vyne::host
