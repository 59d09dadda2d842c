#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "host/key_queue.h"
#include "services/display.h"
#include "services/keyboard.h"

namespace vyne::host {

// The time as a session's parts read it: the steady clock, or a test's own.
using SessionClock = std::function<std::chrono::steady_clock::time_point()>;

// The length of a frame shown so many times a second.
constexpr std::chrono::steady_clock::duration framePeriod(int perSecond) {
    return std::chrono::steady_clock::duration(std::chrono::seconds(1)) / perSecond;
}

// The events of one host session, the one place that waits for them: the
// pump takes what the host sends (typed input, signals, window events),
// puts the keys it carries and the break into the session's KeyQueue, and
// hands everything else to the session's display (a new size, an uncovered
// window, a terminal's answer, full screen, the time for the cursor to
// blink). How long it sleeps is its own affair.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Takes every event that waits now, without sleeping.
    virtual void takeWaiting() = 0;
    // The same while a picture is drawn and nobody reads keys: the keys go
    // into the queue behind those already there, so that a close behind
    // typed keys is seen at once. A host that takes everything anyway need
    // not tell the two apart.
    virtual void takeAllWaiting() { takeWaiting(); }
    // After a frame presented while a picture is drawn: a host that shows
    // its screen only when the program gives it the time (a web page) shows
    // it now and is given a moment.
    virtual void frameDrawn() {}
    // Sleeps until an event comes or something of the session falls due (a
    // blink, the end of a beep, the pause that ends a lone Esc), and takes
    // that event.
    virtual void waitForEvent() = 0;
};

// A session's keyboard: the keys its pump has put into the queue. It knows
// nothing of the host; waiting is pumping until a key, a break, or the
// session's wish to hand the dialogue to another host.
class PumpedKeyboard final : public Keyboard {
public:
    PumpedKeyboard(EventPump& pump, KeyQueue& keys) : pump_(pump), keys_(keys) {}

    Key poll() override;
    Key wait() override;
    bool takeBreak() override;

private:
    EventPump& pump_;
    KeyQueue& keys_;
};

// A session's display as the console sees it. What is presented goes to the
// display at once; while a picture is drawn with no wait for a key, the
// screen is shown at most once a frame by the session's clock, and the
// session's events are taken at the same pace. The frame counts from the
// end of the last present, so that however long a present takes, the
// drawing keeps most of the time.
class PacedDisplay final : public Display {
public:
    PacedDisplay(Display& display, EventPump& pump, std::chrono::steady_clock::duration frame,
                 SessionClock clock);

    void present(const ScreenModel& screen) override;
    void beep() override { display_.beep(); }
    void frameMayBeDue(const ScreenModel& screen) override;

private:
    Display& display_;
    EventPump& pump_;
    std::chrono::steady_clock::duration frame_;
    SessionClock clock_;
    // When the last frame was shown; none until the first look after a
    // present.
    std::optional<std::chrono::steady_clock::time_point> shownAt_;
};

}  // namespace vyne::host
