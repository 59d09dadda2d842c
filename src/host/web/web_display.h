#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "host/web/page.h"
#include "model/screen_frame.h"
#include "model/screen_scale.h"
#include "services/display.h"

namespace vyne::web {

// Shows the screen model on the page's canvas. A present only keeps the
// screen: the page can show nothing before the program gives it the time,
// so the frame is drawn when the program is about to wait (show), and only
// its changed rows go to the canvas. The cursor of line input is the
// page's to draw and blink over the canvas, so that waiting at a prompt
// takes neither a canvas pixel nor a wake of the program.
class WebDisplay : public Display {
public:
    WebDisplay(PageScreen& screen, PageSound& sound);

    void present(const ScreenModel& screen) override;
    void beep() override;

    // Brings the canvas and the cursor up to what was presented.
    void show();
    // The page's screen area has this size in device pixels.
    void resize(PixelSize area);

    // The screen last presented; none before the first.
    const ScreenModel* lastScreen() const { return screen_ ? &*screen_ : nullptr; }

private:
    void send(RowSpan rows);

    PageScreen& page_;
    PageSound& sound_;
    std::optional<ScreenModel> screen_;
    bool presented_ = false;
    // What the canvas shows, and the frame being made.
    std::unique_ptr<ScreenFrame> shown_;
    std::unique_ptr<ScreenFrame> next_;
    bool canvasBlank_ = true;
    // The cursor as the page shows it, once it has been shown.
    bool cursorSent_ = false;
    std::optional<CursorBox> shownCursor_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::int16_t> beep_;
    int beepRate_ = 0;
};

}  // namespace vyne::web
