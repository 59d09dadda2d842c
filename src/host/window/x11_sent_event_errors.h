#pragma once

namespace vyne::host {

// On X11, SDL wakes its own wait for events by sending an event to the
// window over a second connection to the server. One sent just before the
// window is destroyed can reach the server after it, and Xlib's default
// handler of the error (BadWindow) would end the program with status 1 and
// a message after a normal end. An event sent to a window that is gone
// changes nothing: that error is ignored; every other goes on to the handler
// set before. The handler is set for as long as this lives.
class X11SentEventErrors {
public:
    X11SentEventErrors();
    ~X11SentEventErrors();
    X11SentEventErrors(const X11SentEventErrors&) = delete;
    X11SentEventErrors& operator=(const X11SentEventErrors&) = delete;
};

}  // namespace vyne::host
