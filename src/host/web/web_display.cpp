/*
 * Keeps the last screen presented and turns it into canvas rows only in show, so several presents
 * before one show cost one drawing. show draws next_, sends the rows that differ from shown_ as
 * RGBA and swaps the two, which leaves shown_ equal to the canvas.
 */
#include "host/web/web_display.h"

#include "model/beep_tone.h"

namespace vyne::web {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kOpaque = 0xFF;

}  // namespace

WebDisplay::WebDisplay(PageScreen& screen, PageSound& sound)
    : page_(screen),
      sound_(sound),
      shown_(std::make_unique<ScreenFrame>()),
      next_(std::make_unique<ScreenFrame>()),
      rgba_(static_cast<std::size_t>(ScreenFrame::kWidth) * ScreenFrame::kHeight * kBytesPerPixel) {
}

void WebDisplay::present(const ScreenModel& screen) {
    screen_ = screen;
    presented_ = true;
}

void WebDisplay::beep() {
    const int rate = sound_.sampleRate();
    if (rate <= 0) {
        return;
    }
    // The samples fit one rate only, so they are made again when the rate changes and kept
    // otherwise.
    if (rate != beepRate_) {
        beep_ = beepSamples(rate);
        beepRate_ = rate;
    }
    sound_.play(beep_, rate);
}

void WebDisplay::show() {
    if (!screen_) {
        return;
    }
    if (presented_) {
        drawScreen(*screen_, *next_);
        // The first frame goes out whole, as nothing in shown_ has been sent yet.
        if (canvasBlank_) {
            send({0, ScreenFrame::kHeight});
            canvasBlank_ = false;
        } else if (const RowSpan rows = changedRows(*shown_, *next_); rows.count > 0) {
            send(rows);
        }
        std::swap(shown_, next_);
        presented_ = false;
    }
    // A cursor that moves or appears starts its blink lit, as typing shows
    // it: the page restarts the blink for each new place.
    const std::optional<CursorBox> cursor = cursorBox(*screen_);
    // Without cursorSent_, a first show with no cursor would match the empty shownCursor_ and tell
    // the page nothing.
    if (!cursorSent_ || shownCursor_ != cursor) {
        page_.showCursor(cursor);
        shownCursor_ = cursor;
        cursorSent_ = true;
    }
}

void WebDisplay::resize(PixelSize area) { page_.place(placeScreen(area)); }

void WebDisplay::send(RowSpan rows) {
    // The rows are packed from the start of the buffer wherever they lie on the screen: rows 8 to
    // 15 fill 640 x 8 x 4 = 20480 bytes.
    std::uint8_t* out = rgba_.data();
    for (int y = rows.first; y < rows.first + rows.count; ++y) {
        const ScreenColour* source = next_->row(y);
        for (int x = 0; x < ScreenFrame::kWidth; ++x) {
            const Rgb rgb = rgbOf(source[x]);
            *out++ = rgb.red;
            *out++ = rgb.green;
            *out++ = rgb.blue;
            *out++ = kOpaque;
        }
    }
    page_.showRows(rgba_.data(), rows.first, rows.count);
}

}  // namespace vyne::web
