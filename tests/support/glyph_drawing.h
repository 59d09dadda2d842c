#pragma once

#include <cstddef>
#include <cstdint>

#include "host/font8x8.h"
#include "services/screen_model.h"

namespace vyne::testing {

// Puts a character in a cell of the grid and its glyph in the page under it,
// as the console does in graphics mode.
inline void drawGlyph(ScreenModel& screen, int row, int column, std::uint8_t code) {
    screen.cell(row, column) = code;
    const host::Glyph& glyph = host::glyphFor(code);
    for (int line = 0; line < host::kGlyphSize; ++line) {
        screen.page.row((row - 1) * host::kGlyphSize + line)[column - 1] =
            glyph[static_cast<std::size_t>(line)];
    }
}

}  // namespace vyne::testing
