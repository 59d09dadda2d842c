#include "host/event_pump.h"

#include <utility>

namespace vyne::host {

Key PumpedKeyboard::poll() {
    pump_.takeWaiting();
    return keys_.take();
}

Key PumpedKeyboard::wait() {
    for (;;) {
        pump_.takeWaiting();
        if (keys_.hasKey()) {
            return keys_.take();
        }
        if (keys_.breakRaised() || keys_.handOverAsked()) {
            return {};
        }
        pump_.waitForEvent();
    }
}

bool PumpedKeyboard::takeBreak() {
    pump_.takeWaiting();
    return keys_.takeBreak();
}

PacedDisplay::PacedDisplay(Display& display, EventPump& pump,
                           std::chrono::steady_clock::duration frame, SessionClock clock)
    : display_(display), pump_(pump), frame_(frame), clock_(std::move(clock)) {}

// Presents come many times a second while a person types or turns pages,
// and the clock is not cheap to read on every host (a call out to the page's
// script in a browser): the frame after a present is counted from the next
// look, which a long drawing takes before its next chunk.
void PacedDisplay::present(const ScreenModel& screen) {
    display_.present(screen);
    shownAt_.reset();
}

void PacedDisplay::frameMayBeDue(const ScreenModel& screen) {
    const std::chrono::steady_clock::time_point now = clock_();
    if (!shownAt_) {
        shownAt_ = now;
        return;
    }
    if (now - *shownAt_ < frame_) {
        return;
    }
    // A new size or an uncovered window is drawn by the present that follows.
    pump_.takeAllWaiting();
    display_.present(screen);
    pump_.frameDrawn();
    shownAt_ = clock_();
}

}  // namespace vyne::host
