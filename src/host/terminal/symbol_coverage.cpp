#include "host/terminal/symbol_coverage.h"

#include <array>
#include <bit>

#include "host/terminal/glyph_lookup.h"

namespace vyne::host {

namespace {

constexpr int kCell = kGlyphSize;
constexpr int kHalf = kCell / 2;
constexpr int kCellPixels = kCell * kCell;
constexpr std::uint8_t kAll = 0xFF;
constexpr std::uint8_t kLeftHalf = 0xF0;
constexpr std::uint8_t kRightHalf = 0x0F;

constexpr char32_t kBlank = U' ';
constexpr char32_t kFullBlock = U'\u2588';
constexpr char32_t kUpperHalf = U'\u2580';
constexpr char32_t kLowerEighth = U'\u2581';       // to U+2587, seven eighths
constexpr char32_t kLeftSevenEighths = U'\u2589';  // to U+258F, one eighth
constexpr char32_t kRightHalfBlock = U'\u2590';
constexpr char32_t kUpperEighth = U'\u2594';
constexpr char32_t kRightEighth = U'\u2595';
constexpr char32_t kFirstQuadrant = U'\u2596';
constexpr char32_t kLastQuadrant = U'\u259f';
constexpr char32_t kLightShade = U'\u2591';
constexpr char32_t kDarkShade = U'\u2593';
constexpr char32_t kFirstBraille = U'\u2800';
constexpr char32_t kLastBraille = U'\u28ff';
constexpr int kBrailleDots = 8;

// The quadrants of U+2596 to U+259F: 1 top left, 2 top right, 4 bottom
// left, 8 bottom right.
constexpr std::array<int, 10> kQuadrants{4, 8, 1, 13, 9, 7, 11, 2, 6, 14};

Glyph rows(int first, int count, std::uint8_t mask) {
    Glyph pixels{};
    for (int row = first; row < first + count; ++row) {
        pixels[static_cast<std::size_t>(row)] = mask;
    }
    return pixels;
}

Glyph quadrants(int lit) {
    Glyph pixels{};
    for (int row = 0; row < kCell; ++row) {
        const int top = row < kHalf ? 1 : 4;
        std::uint8_t mask = 0;
        mask |= (lit & top) != 0 ? kLeftHalf : 0;
        mask |= (lit & (top * 2)) != 0 ? kRightHalf : 0;
        pixels[static_cast<std::size_t>(row)] = mask;
    }
    return pixels;
}

}  // namespace

const std::array<char32_t, 30>& blockSymbols() {
    static const std::array<char32_t, 30> symbols = [] {
        std::array<char32_t, 30> list{};
        std::size_t at = 0;
        list[at++] = kBlank;
        for (char32_t symbol = kUpperHalf; symbol <= kRightHalfBlock; ++symbol) {
            list[at++] = symbol;
        }
        list[at++] = kUpperEighth;
        list[at++] = kRightEighth;
        for (char32_t symbol = kFirstQuadrant; symbol <= kLastQuadrant; ++symbol) {
            list[at++] = symbol;
        }
        return list;
    }();
    return symbols;
}

std::optional<Glyph> symbolPixels(char32_t symbol) {
    if (symbol == kBlank) {
        return Glyph{};
    }
    if (symbol == kFullBlock) {
        return rows(0, kCell, kAll);
    }
    if (symbol == kUpperHalf) {
        return rows(0, kHalf, kAll);
    }
    if (symbol >= kLowerEighth && symbol < kFullBlock) {
        const int eighths = static_cast<int>(symbol - kLowerEighth) + 1;
        return rows(kCell - eighths, eighths, kAll);
    }
    if (symbol >= kLeftSevenEighths && symbol < kRightHalfBlock) {
        const int eighths = kCell - static_cast<int>(symbol - kLeftSevenEighths) - 1;
        return rows(0, kCell, static_cast<std::uint8_t>(kAll << (kCell - eighths)));
    }
    if (symbol == kRightHalfBlock) {
        return rows(0, kCell, kRightHalf);
    }
    if (symbol == kUpperEighth) {
        return rows(0, 1, kAll);
    }
    if (symbol == kRightEighth) {
        return rows(0, kCell, 1);
    }
    if (symbol >= kFirstQuadrant && symbol <= kLastQuadrant) {
        return quadrants(kQuadrants[static_cast<std::size_t>(symbol - kFirstQuadrant)]);
    }
    return std::nullopt;
}

const std::array<BlockShape, 30>& blockShapes() {
    static const std::array<BlockShape, 30> shapes = [] {
        std::array<BlockShape, 30> table{};
        for (std::size_t at = 0; at < table.size(); ++at) {
            const char32_t symbol = blockSymbols()[at];
            const Glyph pixels = *symbolPixels(symbol);
            table[at] = {symbol, pixels, inkOf(pixels)};
        }
        return table;
    }();
    return shapes;
}

const std::array<ShownShape, kShownShapes>& shownShapes() {
    static const std::array<ShownShape, kShownShapes> shapes = [] {
        std::array<ShownShape, kShownShapes> table{};
        std::size_t at = 0;
        for (const BlockShape& shape : blockShapes()) {
            table[at++] = {shape.symbol, false, cellBits(shape.pixels)};
        }
        for (const BlockShape& shape : blockShapes()) {
            const CellBits complement = ~cellBits(shape.pixels);
            bool known = false;
            for (std::size_t i = 0; i < at; ++i) {
                known = known || table[i].pixels == complement;
            }
            if (!known && at < table.size()) {
                table[at++] = {shape.symbol, true, complement};
            }
        }
        return table;
    }();
    return shapes;
}

std::optional<int> coveredPixels(char32_t symbol) {
    if (const std::optional<Glyph> pixels = symbolPixels(symbol)) {
        return inkOf(*pixels);
    }
    if (symbol >= kLightShade && symbol <= kDarkShade) {
        return static_cast<int>(symbol - kLightShade + 1) * kCellPixels / 4;
    }
    if (symbol >= kFirstBraille && symbol <= kLastBraille) {
        return std::popcount(static_cast<unsigned>(symbol - kFirstBraille)) * kCellPixels /
               kBrailleDots;
    }
    return std::nullopt;
}

}  // namespace vyne::host
