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
    : display_(display), pump_(pump), frame_(frame), clock_(std::move(clock)), shownAt_(clock_()) {}

void PacedDisplay::present(const ScreenModel& screen) {
    display_.present(screen);
    shownAt_ = clock_();
}

void PacedDisplay::frameMayBeDue(const ScreenModel& screen) {
    if (clock_() - shownAt_ < frame_) {
        return;
    }
    // A new size or an uncovered window is drawn by the present that follows.
    pump_.takeAllWaiting();
    present(screen);
}

}  // namespace vyne::host
