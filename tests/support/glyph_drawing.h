#pragma once

#include <cstddef>
#include <cstdint>

#include "model/font8x8.h"
#include "model/graphics_page.h"
#include "model/screen_model.h"

namespace vyne::testing {

// Puts the glyph of a character in the page under a cell of the grid,
// `shiftDown` pixels lower than the cell's own lines; the lines that would
// fall into the cell below are left out. The grid itself is not touched.
inline void drawGlyphPixels(GraphicsPage& page, int row, int column, std::uint8_t code,
                            int shiftDown = 0) {
    const Glyph& glyph = glyphFor(code);
    for (int line = 0; line + shiftDown < kGlyphSize; ++line) {
        page.row((row - 1) * kGlyphSize + line + shiftDown)[column - 1] =
            glyph[static_cast<std::size_t>(line)];
    }
}

inline void drawGlyphPixels(ScreenModel& screen, int row, int column, std::uint8_t code,
                            int shiftDown = 0) {
    drawGlyphPixels(screen.page, row, column, code, shiftDown);
}

// Puts a character in a cell of the grid and its glyph in the page under it,
// as the console does in graphics mode.
inline void drawGlyph(ScreenModel& screen, int row, int column, std::uint8_t code) {
    screen.cell(row, column) = code;
    drawGlyphPixels(screen, row, column, code);
}

}  // namespace vyne::testing
