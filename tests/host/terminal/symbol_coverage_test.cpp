#include "host/terminal/symbol_coverage.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vyne::host
