#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/web/page.h"
#include "model/cursor_blink.h"
#include "model/screen_frame.h"
#include "model/screen_scale.h"
#include "services/display.h"

namespace vyne::web {

// Shows the screen model on the page's canvas. A present only keeps the
// screen: the page can show nothing before the program gives it the time,
// so the frame is drawn when the program is about to wait (show), and only
// its changed rows go to the canvas. The cursor of line input blinks.
class WebDisplay : public Display {
public:
    using Clock = CursorBlink::Clock;
    using Now = std::function<Clock::time_point()>;

    // The clock, the steady clock unless a test gives its own, times the
    // cursor's blink.
    WebDisplay(PageScreen& screen, PageSound& sound, Now now = Clock::now);

    Clock::time_point now() const { return now_(); }

    void present(const ScreenModel& screen) override;
    void beep() override;

    // Brings the canvas up to what was presented, the cursor lit or dark as
    // its blink is at now.
    void show(Clock::time_point now);
    // When show has something new to draw without a present: the cursor's
    // next blink; none while no cursor shows.
    std::optional<Clock::time_point> nextBlink(Clock::time_point now) const;
    // The page's screen area has this size in device pixels.
    void resize(PixelSize area);

    // The screen last presented; none before the first.
    const ScreenModel* lastScreen() const { return screen_ ? &*screen_ : nullptr; }

private:
    bool cursorShown() const { return screen_ && screen_->cursorVisible; }
    void send(RowSpan rows);

    PageScreen& page_;
    PageSound& sound_;
    Now now_;
    std::optional<ScreenModel> screen_;
    bool presented_ = false;
    CursorBlink blink_;
    // The screen as presented without the cursor, what the canvas shows,
    // and the frame being made.
    std::unique_ptr<ScreenFrame> base_;
    std::unique_ptr<ScreenFrame> shown_;
    std::unique_ptr<ScreenFrame> next_;
    bool canvasBlank_ = true;
    std::optional<bool> shownLit_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::int16_t> beep_;
    int beepRate_ = 0;
};

}  // namespace vyne::web
