#include "host/web/web_display.h"

#include "model/beep_tone.h"

namespace vyne::web {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kOpaque = 0xFF;

}  // namespace

WebDisplay::WebDisplay(PageScreen& screen, PageSound& sound, Now now)
    : page_(screen),
      sound_(sound),
      now_(std::move(now)),
      base_(std::make_unique<ScreenFrame>()),
      shown_(std::make_unique<ScreenFrame>()),
      next_(std::make_unique<ScreenFrame>()),
      rgba_(static_cast<std::size_t>(ScreenFrame::kWidth) * ScreenFrame::kHeight * kBytesPerPixel) {
}

void WebDisplay::present(const ScreenModel& screen) {
    blink_.follow(lastScreen(), screen, now_());
    screen_ = screen;
    presented_ = true;
}

void WebDisplay::beep() {
    const int rate = sound_.sampleRate();
    if (rate <= 0) {
        return;
    }
    if (rate != beepRate_) {
        beep_ = beepSamples(rate);
        beepRate_ = rate;
    }
    sound_.play(beep_, rate);
}

void WebDisplay::show(Clock::time_point now) {
    if (!screen_) {
        return;
    }
    const bool lit = cursorShown() && blink_.lit(now);
    if (!presented_ && shownLit_ == lit) {
        return;
    }
    if (presented_) {
        drawScreen(*screen_, *base_);
        presented_ = false;
    }
    *next_ = *base_;
    if (lit) {
        drawCursor(*screen_, *next_);
    }
    if (canvasBlank_) {
        send({0, ScreenFrame::kHeight});
        canvasBlank_ = false;
    } else if (const RowSpan rows = changedRows(*shown_, *next_); rows.count > 0) {
        send(rows);
    }
    std::swap(shown_, next_);
    shownLit_ = lit;
}

std::optional<WebDisplay::Clock::time_point> WebDisplay::nextBlink(Clock::time_point now) const {
    if (!cursorShown()) {
        return std::nullopt;
    }
    return blink_.nextChange(now);
}

void WebDisplay::resize(PixelSize area) { page_.place(placeScreen(area)); }

void WebDisplay::send(RowSpan rows) {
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
