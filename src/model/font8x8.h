#pragma once

#include <array>
#include <cstdint>

namespace vyne {

// One 8 x 8 glyph: eight rows from the top, bit 7 of each row is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

inline constexpr int kGlyphSize = 8;

// The code page 437 glyph for a character code, drawn in the foreground colour.
const Glyph& glyphFor(std::uint8_t code);

}  // namespace vyne
