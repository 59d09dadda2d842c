#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/graphics_page.h"
#include "model/screen_model.h"

namespace vyne {

// The colours the emulated screen uses.
enum class ScreenColour : std::uint8_t { Black, LightGrey, White };

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// How each colour looks: the old screen's text was light grey on black.
constexpr Rgb rgbOf(ScreenColour colour) {
    constexpr std::uint8_t kLightGrey = 0xAA;
    constexpr std::uint8_t kFull = 0xFF;
    switch (colour) {
        case ScreenColour::LightGrey:
            return {kLightGrey, kLightGrey, kLightGrey};
        case ScreenColour::White:
            return {kFull, kFull, kFull};
        case ScreenColour::Black:
            break;
    }
    return {};
}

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

// The underline cursor where the screen shows one: the two lowest pixel
// rows of its cell, in the foreground colour.
struct CursorBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    ScreenColour colour = ScreenColour::Black;
    bool operator==(const CursorBox&) const = default;
};
std::optional<CursorBox> cursorBox(const ScreenModel& screen);

// Draws the screen without its cursor: in text mode each cell's glyph light
// grey on black, in graphics mode the page white on black.
void drawScreen(const ScreenModel& screen, ScreenFrame& frame);
// Draws the cursor's underline (cursorBox) where the screen shows it.
void drawCursor(const ScreenModel& screen, ScreenFrame& frame);

// The rows from the first to the last that differ; none when the frames are
// the same.
RowSpan changedRows(const ScreenFrame& before, const ScreenFrame& after);

}  // namespace vyne
