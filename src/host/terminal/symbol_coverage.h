#pragma once

#include <array>
#include <optional>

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

// How many of a cell's 64 pixels a symbol covers: the block symbols by
// their pixels, the three shades by their share (a quarter, a half, three
// quarters), a braille pattern an eighth a dot; none for other symbols.
std::optional<int> coveredPixels(char32_t symbol);

}  // namespace vyne::host
