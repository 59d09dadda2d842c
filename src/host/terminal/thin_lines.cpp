#include "host/terminal/thin_lines.h"

#include <array>

#include "host/terminal/symbol_coverage.h"

namespace vyne::host {

namespace {

constexpr char32_t kBlank = U' ';
constexpr char32_t kSolid = U'\u2588';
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

bool holdsLinePieceIn(const Bits& bits) {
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
    if (chosen == kBlank && holdsLinePieceIn(pixels)) {
        return symbolFor(quadrantsOf(pixels), charset);
    }
    if (chosen == kSolid && charset == Charset::Utf8) {
        const Bits gaps = inverted(pixels);
        if (holdsLinePieceIn(gaps)) {
            return symbolFor(kAllQuadrants & ~quadrantsOf(gaps), charset);
        }
        return std::nullopt;
    }
    // A shape that shows one line of the cell and leaves out another (a
    // thin bar where a rule crosses it): the quadrants of both.
    const std::optional<Glyph> shape =
        charset == Charset::Utf8 && chosen != kBlank ? symbolPixels(chosen) : std::nullopt;
    if (shape && holdsLinePieceIn(missedBy(pixels, *shape))) {
        return symbolFor(quadrantsOf(pixels) | quadrantsOf(*shape), charset);
    }
    return std::nullopt;
}

}  // namespace vyne::host
