#pragma once

#include <cstdint>
#include <optional>

#include "model/font8x8.h"
#include "model/graphics_page.h"

namespace vyne::host {

// The code whose glyph in Vyne's font is exactly these pixels: the hint (the
// code the grid holds for the cell) when it fits, else plain ASCII before
// the other codes.
std::optional<std::uint8_t> codeWithGlyph(const Glyph& pixels, std::uint8_t hint);

// The pixels of text cell (row, column) of the page, rows and columns from 1.
Glyph cellGlyph(const GraphicsPage& page, int row, int column);

// How many of the cell's 64 pixels are set.
int inkOf(const Glyph& pixels);

// The code page 437 shade whose share of ink is nearest the cell's: blank,
// light, medium, dark or full (of two as near, the one that is a texture,
// the darker of two textures).
std::uint8_t shadeFor(const Glyph& pixels);
// The share of ink of each shade, in pixels of 64.
int inkOfShade(std::uint8_t code);

}  // namespace vyne::host
