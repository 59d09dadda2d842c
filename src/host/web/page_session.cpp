#include "host/web/page_session.h"

#include <utility>

#include "model/cp437_unicode.h"

namespace vyne::web {

namespace {

// While a picture is drawn with no wait, the canvas is shown 30 times a
// second, as a terminal is: each time the page is given a moment to paint
// it, which costs the drawing a little (big.dat decodes some 3 % slower).
constexpr auto kFrame = host::framePeriod(30);

}  // namespace

// What the page did before the session began, its first files among it,
// is taken at once: a file that the address names is in the drive.
PageSession::PageSession(Page& page, host::SessionClock clock)
    : page_(page),
      display_(page, page),
      pump_(page, display_, drive_, keys_),
      keyboard_(pump_, keys_),
      paced_(display_, pump_, kFrame, std::move(clock)) {
    pump_.takeWaiting();
}

PageSession::PageSession(std::unique_ptr<Page> page) : PageSession(*page) {
    ownPage_ = std::move(page);
}

namespace {

constexpr std::string_view kStopped = "Vyne stopped: ";

// Forgets the keys and the break typed so far; returns whether Return was
// among them.
bool forgetKeys(host::KeyQueue& keys) {
    bool returnPressed = false;
    for (Key key = keys.take(); !key.none(); key = keys.take()) {
        returnPressed = returnPressed || key.is(kReturn);
    }
    keys.takeBreak();
    return returnPressed;
}

}  // namespace

void PageSession::holdEnded(const Text& report) { hold(utf8Of(report)); }

void PageSession::holdStopped(std::string_view why) {
    hold(std::string(kStopped) + std::string(why));
}

void PageSession::hold(std::string_view endedReport) {
    page_.showEnded(endedReport);
    pump_.setDropHandler({});
    forgetKeys(keys_);
    pump_.takeStartAgain();
    for (;;) {
        pump_.takeWaiting();
        if (pump_.takeStartAgain() || forgetKeys(keys_)) {
            break;
        }
        pump_.waitForEvent();
    }
    forgetKeys(keys_);
    page_.showRunning();
}

}  // namespace vyne::web
