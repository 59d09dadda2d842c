/*
 * Puts an Xlib error handler in front of the one already set, which still gets the errors not
 * dropped here.
 */
#include "host/window/x11_sent_event_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace vyne::host {

namespace {

// Xlib takes a plain function, so the earlier handler is kept outside the object: only one object
// may live at a time.
XErrorHandler previousHandler = nullptr;

int onError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

X11SentEventErrors::X11SentEventErrors() { previousHandler = XSetErrorHandler(onError); }

X11SentEventErrors::~X11SentEventErrors() {
    XSetErrorHandler(previousHandler);
    previousHandler = nullptr;
}

}  // namespace vyne::host
