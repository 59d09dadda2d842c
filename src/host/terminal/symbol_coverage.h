#pragma once

#include <array>
#include <optional>

#include "host/terminal/cell_bits.h"
#include "model/font8x8.h"

namespace vyne::host {

// The pixels a block symbol covers in a cell of 8 x 8: the blank, the full
// block, the halves, the eighths and the quadrants; none for other symbols.
std::optional<Glyph> symbolPixels(char32_t symbol);

// Every symbol symbolPixels knows.
const std::array<char32_t, 30>& blockSymbols();

// A block symbol with its pixels and how many of them it covers.
struct BlockShape {
    char32_t symbol;
    Glyph pixels;
    int covered;
};
// The shapes of blockSymbols, in its order, worked out once.
const std::array<BlockShape, 30>& blockShapes();

// A shape a cell can show: a block symbol drawn as it is, or in reverse
// video (dark on light), which shows its complement; and the pixels lit.
struct ShownShape {
    char32_t symbol;
    bool inverted;
    CellBits pixels;
};
inline constexpr std::size_t kShownShapes = 40;
// Every shape the block symbols give: each of blockSymbols as it is, in its
// order, then the complements that only reverse video gives (the upper and
// the right bars of two, three, five, six and seven eighths).
const std::array<ShownShape, kShownShapes>& shownShapes();

// How many of a cell's 64 pixels a symbol covers: the block symbols by
// their pixels, the three shades by their share (a quarter, a half, three
// quarters), a braille pattern an eighth a dot; none for other symbols.
std::optional<int> coveredPixels(char32_t symbol);

}  // namespace vyne::host
