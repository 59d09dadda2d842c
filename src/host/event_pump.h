#pragma once

#include "host/key_queue.h"
#include "services/keyboard.h"

namespace vyne::host {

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
    // Sleeps until an event comes or something of the session falls due (a
    // blink, the end of a beep, the pause that ends a lone Esc), and takes
    // that event.
    virtual void waitForEvent() = 0;
};

// A session's keyboard: the keys its pump has put into the queue. It knows
// nothing of the host; waiting is pumping until a key or a break.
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

}  // namespace vyne::host
