#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "host/event_pump.h"
#include "host/window/window_beep.h"
#include "model/cursor_blink.h"
#include "model/screen_frame.h"
#include "model/screen_scale.h"
#include "services/display.h"

struct SDL_Window;
struct SDL_Surface;

namespace vyne::host {

// Shows the screen model in an SDL window: the 640 x 200 screen at the
// largest whole scale that fits, centred on black. Only the pixel rows that
// changed since the last frame are drawn and sent; the cursor of line input
// blinks, drawn when tick() finds its phase changed. The time is read from
// the session's clock, which tests set.
class WindowDisplay : public Display {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr char kTitle[] = "Vyne";

    explicit WindowDisplay(SDL_Window* window, SessionClock clock = Clock::now);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    void present(const ScreenModel& screen) override;
    void beep() override;

    // Time has passed: the cursor is drawn anew where its blink changed, a
    // beep that has been played lets go of the audio device.
    void tick(Clock::time_point now);
    // The time by the session's clock.
    Clock::time_point now() const { return clock_(); }
    // When the cursor blinks next; none while it is hidden.
    std::optional<Clock::time_point> nextBlink() const;
    // When tick has something to do next: the blink, or the end of a beep.
    std::optional<Clock::time_point> nextTick() const;
    // The window was uncovered or changed its size: all of it is drawn again
    // at the next tick, once for all the events taken together.
    void markAllStale() { allStale_ = true; }
    // The same at once.
    void redrawAll();
    void toggleFullScreen();
    // The window's title says that the program has ended.
    void showEnded();

    WindowBeep& beeper() { return beep_; }
    SDL_Window* window() const { return window_; }
    // Where the screen is in the window now, in pixels.
    ScreenPlacement placement() const { return placement_; }

private:
    void draw(Clock::time_point now);
    bool cursorShown() const;
    bool cursorLit(Clock::time_point now) const;
    SDL_Surface* target();
    void drawRows(SDL_Surface* surface, RowSpan rows);
    void send(SDL_Surface* surface, RowSpan rows);

    SDL_Window* window_;
    SessionClock clock_;
    WindowBeep beep_;
    std::optional<ScreenModel> screen_;
    // The screen without the cursor, what the window shows, and the frame
    // being made.
    std::unique_ptr<ScreenFrame> base_;
    std::unique_ptr<ScreenFrame> shown_;
    std::unique_ptr<ScreenFrame> next_;
    bool allStale_ = true;
    PixelSize surfaceSize_;
    ScreenPlacement placement_;
    // Drawn into where the window's own pixels are not 32 bits wide.
    SDL_Surface* shadow_ = nullptr;
    // One screen row at the scale, as window pixels.
    std::vector<std::uint32_t> line_;
    CursorBlink blink_;
    // Whether the cursor is lit in what the window shows; none when the
    // screen changed since.
    std::optional<bool> shownLit_;
};

}  // namespace vyne::host
