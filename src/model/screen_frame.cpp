/*
 * Turns the screen model into a frame of one colour per pixel and finds which rows of two frames
 * differ. drawScreen fills the frame from the glyphs of the text grid or from the bits of the
 * page, and drawCursor then paints the box from cursorBox over it. The order matters, since
 * drawScreen overwrites every pixel and would wipe out a cursor drawn before it.
 */
#include "model/screen_frame.h"

#include <algorithm>
#include <cstring>

#include "model/font8x8.h"

namespace vyne {

namespace {

// The underline cursor covers the lowest two pixel rows of its cell.
constexpr int kCursorFirstLine = 6;

// Writes all eight pixels, the clear bits as black, so the frame needs no clearing first: 0xC0
// gives two pixels in colour and six black.
void drawBits(std::uint8_t bits, ScreenColour colour, ScreenColour* out) {
    for (int bit = 0; bit < 8; ++bit) {
        out[bit] = (bits & (0x80U >> bit)) != 0 ? colour : ScreenColour::Black;
    }
}

ScreenColour* rowOf(ScreenFrame& frame, int y) {
    return frame.pixels.data() + static_cast<std::ptrdiff_t>(y) * ScreenFrame::kWidth;
}

void drawText(const ScreenModel& screen, ScreenFrame& frame) {
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const Glyph& glyph = glyphFor(screen.cell(row, column));
            const int left = (column - 1) * ScreenModel::kCellSize;
            const int top = (row - 1) * ScreenModel::kCellSize;
            for (int line = 0; line < kGlyphSize; ++line) {
                drawBits(glyph[static_cast<std::size_t>(line)], ScreenColour::LightGrey,
                         rowOf(frame, top + line) + left);
            }
        }
    }
}

void drawPage(const GraphicsPage& page, ScreenFrame& frame) {
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        const std::uint8_t* bytes = page.row(y);
        ScreenColour* out = rowOf(frame, y);
        for (int byte = 0; byte < GraphicsPage::kBytesPerRow; ++byte) {
            drawBits(bytes[byte], ScreenColour::White, out + byte * 8);
        }
    }
}

}  // namespace

std::optional<CursorBox> cursorBox(const ScreenModel& screen) {
    if (!screen.cursorVisible) {
        return std::nullopt;
    }
    const ScreenColour colour =
        screen.mode == ScreenMode::Text ? ScreenColour::LightGrey : ScreenColour::White;
    // Rows and columns count from 1, pixels from 0: a cursor at row 25, column 80 gives left 632,
    // top 192 + 6 = 198 and height 2, the frame's last two rows.
    return CursorBox{(screen.cursorColumn - 1) * ScreenModel::kCellSize,
                     (screen.cursorRow - 1) * ScreenModel::kCellSize + kCursorFirstLine,
                     ScreenModel::kCellSize, ScreenModel::kCellSize - kCursorFirstLine, colour};
}

void drawCursor(const ScreenModel& screen, ScreenFrame& frame) {
    const std::optional<CursorBox> box = cursorBox(screen);
    if (!box) {
        return;
    }
    for (int y = box->top; y < box->top + box->height; ++y) {
        std::fill_n(rowOf(frame, y) + box->left, box->width, box->colour);
    }
}

void drawScreen(const ScreenModel& screen, ScreenFrame& frame) {
    if (screen.mode == ScreenMode::Text) {
        drawText(screen, frame);
    } else {
        drawPage(screen.page, frame);
    }
}

RowSpan changedRows(const ScreenFrame& before, const ScreenFrame& after) {
    const auto differs = [&](int y) {
        // A ScreenColour takes one byte, so the width in pixels is also the number of bytes to
        // compare.
        return std::memcmp(before.row(y), after.row(y), ScreenFrame::kWidth) != 0;
    };
    int first = 0;
    while (first < ScreenFrame::kHeight && !differs(first)) {
        ++first;
    }
    if (first == ScreenFrame::kHeight) {
        return {};
    }
    // This search needs no lower bound: row first is known to differ, so it stops there at the
    // latest.
    int last = ScreenFrame::kHeight - 1;
    while (!differs(last)) {
        --last;
    }
    return {first, last - first + 1};
}

}  // namespace vyne
