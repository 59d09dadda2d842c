#pragma once

#include <cstdint>
#include <optional>

#include "model/font8x8.h"

namespace vyne::host {

// The code whose glyph in Vyne's font is exactly these pixels: the hint (the
// code the grid holds for the cell) when it fits, else plain ASCII before
// the other codes.
std::optional<std::uint8_t> codeWithGlyph(const Glyph& pixels, std::uint8_t hint);

}  // namespace vyne::host
