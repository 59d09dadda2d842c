/*
 * Hands out the viewer's keys, letting the pump take the page's waiting events first each time.
 */
#include "host/web/web_keyboard.h"

namespace vyne::web {

Key WebKeyboard::poll() {
    pump_.takeWaiting();
    return pump_.takeKey();
}

Key WebKeyboard::wait() {
    pump_.takeWaiting();
    while (!pump_.hasKey() && !pump_.breakRaised()) {
        pump_.waitForEvents();
    }
    return pump_.takeKey();
}

}  // namespace vyne::web
