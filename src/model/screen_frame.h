#pragma once

#include <array>
#include <cstdint>

#include "model/graphics_page.h"
#include "model/screen_model.h"

namespace vyne {

// The colours the emulated screen uses.
enum class ScreenColour : std::uint8_t { Black, LightGrey, White };

// The emulated screen as its 640 x 200 pixels, one colour each, row by row.
struct ScreenFrame {
    static constexpr int kWidth = GraphicsPage::kWidth;
    static constexpr int kHeight = GraphicsPage::kHeight;

    std::array<ScreenColour, static_cast<std::size_t>(kWidth) * kHeight> pixels{};

    ScreenColour at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }
    const ScreenColour* row(int y) const {
        return pixels.data() + static_cast<std::ptrdiff_t>(y) * kWidth;
    }
    bool operator==(const ScreenFrame&) const = default;
};

// Pixel rows [first, first + count) of a frame.
struct RowSpan {
    int first = 0;
    int count = 0;
    bool operator==(const RowSpan&) const = default;
};

// Draws the screen without its cursor: in text mode each cell's glyph light
// grey on black, in graphics mode the page white on black.
void drawScreen(const ScreenModel& screen, ScreenFrame& frame);
// Draws the cursor's underline (the two lowest pixel rows of its cell) in
// the foreground colour, where the screen shows the cursor.
void drawCursor(const ScreenModel& screen, ScreenFrame& frame);

// The rows from the first to the last that differ; none when the frames are
// the same.
RowSpan changedRows(const ScreenFrame& before, const ScreenFrame& after);

}  // namespace vyne
