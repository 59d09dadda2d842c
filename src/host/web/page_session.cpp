#include "host/web/page_session.h"

#include "model/cp437_unicode.h"

namespace vyne::web {

// What the page did before the session began, its first files among it,
// is taken at once: a file that the address names is in the drive.
PageSession::PageSession(Page& page)
    : page_(page), display_(page, page), pump_(page, display_, drive_), keyboard_(pump_) {
    pump_.takeWaiting();
}

void PageSession::holdEnded(const Text& report) {
    page_.showEnded(utf8Of(report));
    pump_.setDropOpener({});
    pump_.clearKeys();
    pump_.takeStartAgain();
    for (;;) {
        pump_.takeWaiting();
        if (pump_.takeStartAgain()) {
            break;
        }
        bool returnPressed = false;
        for (Key key = pump_.takeKey(); !key.none(); key = pump_.takeKey()) {
            returnPressed = returnPressed || key.is(kReturn);
        }
        if (returnPressed) {
            break;
        }
        pump_.takeBreak();
        pump_.waitForEvents();
    }
    pump_.clearKeys();
    page_.showRunning();
}

}  // namespace vyne::web
