#include "host/web/page_session.h"

#include "model/cp437_unicode.h"
#include "model/utf8_encoding.h"

namespace vyne::web {

namespace {

std::string utf8Of(const Text& text) {
    std::string utf8;
    for (const char code : text) {
        appendUtf8(utf8, unicodeFor(static_cast<std::uint8_t>(code)));
    }
    return utf8;
}

}  // namespace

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
