#pragma once

#include "host/terminal/cell_bits.h"

namespace vyne::host {

// Pixels of a halftone's fine grain in a cell, from which the cell is a
// texture: dots (or holes) with no neighbour of their colour, and pixels
// of a checkerboard's kind, touching their colour only at both diagonals.
inline constexpr int kTextureGrain = 8;
// A hatching: this many separate strokes of at least kStrokePixels, with
// at least kHatchingChanges changes between neighbouring pixels, that no
// block draws within kHatchingMissed pixels.
inline constexpr int kHatchingStrokes = 3;
inline constexpr int kStrokePixels = 3;
inline constexpr int kHatchingChanges = 24;
inline constexpr int kHatchingMissed = 8;

// Whether a cell is a texture, a halftone or a hatching, that the shade of
// its share of ink shows better than any block: blockPixelsOff is how many
// pixels the best block misses. A compact shape, a line or a letter is none.
bool isTexture(CellBits pixels, int blockPixelsOff);

}  // namespace vyne::host
