#include "host/event_pump.h"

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
        if (keys_.breakRaised()) {
            return {};
        }
        pump_.waitForEvent();
    }
}

bool PumpedKeyboard::takeBreak() {
    pump_.takeWaiting();
    return keys_.takeBreak();
}

}  // namespace vyne::host
