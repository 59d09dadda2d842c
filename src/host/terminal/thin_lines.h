#pragma once

#include <optional>

#include "host/terminal/locale_charset.h"
#include "model/font8x8.h"

namespace vyne::host {

// A run of this many pixels in a row, a column or a diagonal is a line, not
// the scattered dots of a light texture (which may rightly come out blank).
inline constexpr int kLinePiece = 4;

// Symbols are chosen for the shape nearest to a cell's pixels, so a line one
// pixel thin comes out blank (and a one-pixel gap through a lit cell solid).
// And a thin bar chosen for a cell where a rule crosses a line shows the
// line alone. Returns the block symbol to show instead of chosen when that
// happened: the quadrants the lines run through.
std::optional<char32_t> keepThinLines(const Glyph& pixels, char32_t chosen, Charset charset);

}  // namespace vyne::host
