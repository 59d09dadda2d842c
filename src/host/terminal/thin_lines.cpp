#include "host/terminal/thin_lines.h"

#include <array>

namespace vyne::host {

namespace {

constexpr char32_t kBlank = U' ';
constexpr char32_t kSolid = U'\u2588';
// A run of this many pixels in a row, a column or a diagonal is a line, not
// the scattered dots of a light texture (which may rightly come out blank).
constexpr int kLinePiece = 4;
// Pixels of a line that make its quadrant of the cell show.
constexpr int kQuadrantShare = 2;
constexpr int kHalf = kGlyphSize / 2;

struct QuadrantSymbol {
    char32_t unicode;
    char ascii;
};

// Indexed by the lit quadrants: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
constexpr std::array<QuadrantSymbol, 16> kQuadrantSymbols{{
    {U' ', ' '},
    {U'\u2598', '\''},
    {U'\u259d', '\''},
    {U'\u2580', '-'},
    {U'\u2596', ','},
    {U'\u258c', '|'},
    {U'\u259e', '/'},
    {U'\u259b', 'F'},
    {U'\u2597', '.'},
    {U'\u259a', '\\'},
    {U'\u2590', '|'},
    {U'\u259c', '7'},
    {U'\u2584', '_'},
    {U'\u2599', 'L'},
    {U'\u259f', 'J'},
    {U'\u2588', '#'},
}};

using Bits = std::array<std::uint8_t, kGlyphSize>;

bool lit(const Bits& bits, int x, int y) {
    return x >= 0 && x < kGlyphSize && y >= 0 && y < kGlyphSize &&
           (bits[static_cast<std::size_t>(y)] & (0x80U >> x)) != 0;
}

bool holdsLinePiece(const Bits& bits) {
    constexpr std::array<std::array<int, 2>, 4> kDirections{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
    for (int y = 0; y < kGlyphSize; ++y) {
        for (int x = 0; x < kGlyphSize; ++x) {
            for (const auto& [dx, dy] : kDirections) {
                int run = 0;
                while (run < kLinePiece && lit(bits, x + run * dx, y + run * dy)) {
                    ++run;
                }
                if (run == kLinePiece) {
                    return true;
                }
            }
        }
    }
    return false;
}

unsigned quadrantsOf(const Bits& bits) {
    std::array<int, 4> counts{};
    for (int y = 0; y < kGlyphSize; ++y) {
        for (int x = 0; x < kGlyphSize; ++x) {
            if (lit(bits, x, y)) {
                ++counts[static_cast<std::size_t>((y < kHalf ? 0 : 2) + (x < kHalf ? 0 : 1))];
            }
        }
    }
    unsigned mask = 0;
    for (std::size_t quadrant = 0; quadrant < counts.size(); ++quadrant) {
        if (counts[quadrant] >= kQuadrantShare) {
            mask |= 1U << quadrant;
        }
    }
    return mask;
}

Bits inverted(const Glyph& pixels) {
    Bits bits{};
    for (std::size_t row = 0; row < bits.size(); ++row) {
        bits[row] = static_cast<std::uint8_t>(~pixels[row]);
    }
    return bits;
}

char32_t symbolFor(unsigned mask, Charset charset) {
    const QuadrantSymbol& symbol = kQuadrantSymbols[mask];
    return charset == Charset::Utf8 ? symbol.unicode : static_cast<char32_t>(symbol.ascii);
}

constexpr Bits rowsLit(int first, int last) {
    Bits bits{};
    for (int row = first; row <= last; ++row) {
        bits[static_cast<std::size_t>(row)] = 0xff;
    }
    return bits;
}

constexpr Bits columnsLit(std::uint8_t columns) {
    Bits bits{};
    for (std::uint8_t& row : bits) {
        row = columns;
    }
    return bits;
}

constexpr Bits quadrantsLit(unsigned mask) {
    constexpr std::uint8_t kLeft = 0xf0;
    constexpr std::uint8_t kRight = 0x0f;
    Bits bits{};
    for (int row = 0; row < kGlyphSize; ++row) {
        const unsigned top = row < kHalf ? 1U : 4U;
        bits[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(
            ((mask & top) != 0 ? kLeft : 0) | ((mask & (top << 1)) != 0 ? kRight : 0));
    }
    return bits;
}

struct BlockShape {
    char32_t symbol;
    Bits lit;
};

// The pixels of the block elements a symbol may be chosen from.
constexpr std::array<BlockShape, 29> kBlockShapes{{
    {U'\u2580', rowsLit(0, 3)},  // upper half
    {U'\u2581', rowsLit(7, 7)},  // lower one eighth ...
    {U'\u2582', rowsLit(6, 7)},           {U'\u2583', rowsLit(5, 7)},
    {U'\u2584', rowsLit(4, 7)},  // ... lower half ...
    {U'\u2585', rowsLit(3, 7)},           {U'\u2586', rowsLit(2, 7)},
    {U'\u2587', rowsLit(1, 7)},     // ... lower seven eighths
    {U'\u2589', columnsLit(0xfe)},  // left seven eighths ...
    {U'\u258a', columnsLit(0xfc)},        {U'\u258b', columnsLit(0xf8)},
    {U'\u258c', columnsLit(0xf0)},  // ... left half ...
    {U'\u258d', columnsLit(0xe0)},        {U'\u258e', columnsLit(0xc0)},
    {U'\u258f', columnsLit(0x80)},  // ... left one eighth
    {U'\u2590', columnsLit(0x0f)},  // right half
    {U'\u2594', rowsLit(0, 0)},     // upper one eighth
    {U'\u2595', columnsLit(0x01)},  // right one eighth
    {U'\u2596', quadrantsLit(4)},   // the quadrants
    {U'\u2597', quadrantsLit(8)},         {U'\u2598', quadrantsLit(1)},
    {U'\u2599', quadrantsLit(1 | 4 | 8)}, {U'\u259a', quadrantsLit(1 | 8)},
    {U'\u259b', quadrantsLit(1 | 2 | 4)}, {U'\u259c', quadrantsLit(1 | 2 | 8)},
    {U'\u259d', quadrantsLit(2)},         {U'\u259e', quadrantsLit(2 | 4)},
    {U'\u259f', quadrantsLit(2 | 4 | 8)}, {U'\u2588', rowsLit(0, 7)},  // full
}};

const Bits* shapeOf(char32_t symbol) {
    for (const BlockShape& shape : kBlockShapes) {
        if (shape.symbol == symbol) {
            return &shape.lit;
        }
    }
    return nullptr;
}

// The pixels with the ones next to them, across, down or aslant.
Bits widened(const Bits& bits) {
    Bits wide{};
    for (int y = 0; y < kGlyphSize; ++y) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int from = y + dy;
            if (from < 0 || from >= kGlyphSize) {
                continue;
            }
            const unsigned row = bits[static_cast<std::size_t>(from)];
            wide[static_cast<std::size_t>(y)] |=
                static_cast<std::uint8_t>(row | (row << 1) | (row >> 1));
        }
    }
    return wide;
}

// The lit pixels that a shape leaves well alone: not on it, nor next to it.
Bits missedBy(const Glyph& pixels, const Bits& shape) {
    const Bits near = widened(shape);
    Bits missed{};
    for (std::size_t row = 0; row < missed.size(); ++row) {
        missed[row] = static_cast<std::uint8_t>(pixels[row] & ~near[row]);
    }
    return missed;
}

}  // namespace

std::optional<char32_t> keepThinLines(const Glyph& pixels, char32_t chosen, Charset charset) {
    constexpr unsigned kAllQuadrants = 0xf;
    if (chosen == kBlank && holdsLinePiece(pixels)) {
        return symbolFor(quadrantsOf(pixels), charset);
    }
    if (chosen == kSolid && charset == Charset::Utf8) {
        const Bits gaps = inverted(pixels);
        if (holdsLinePiece(gaps)) {
            return symbolFor(kAllQuadrants & ~quadrantsOf(gaps), charset);
        }
        return std::nullopt;
    }
    // A shape that shows one line of the cell and leaves out another (a
    // thin bar where a rule crosses it): the quadrants of both.
    const Bits* shape = charset == Charset::Utf8 ? shapeOf(chosen) : nullptr;
    if (shape != nullptr && holdsLinePiece(missedBy(pixels, *shape))) {
        return symbolFor(quadrantsOf(pixels) | quadrantsOf(*shape), charset);
    }
    return std::nullopt;
}

}  // namespace vyne::host
