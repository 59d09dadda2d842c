// The window on a real X server (an Xvfb of the test's own) through SDL's
// X11 driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/window/window_session.h"
// Xlib's names come after GoogleTest's, which they would clash with.
#include "support/x_desktop.h"

namespace vyne::host {
namespace {

// While a window session is open, asks the X server for something about a
// window that is gone, on a connection of its own, and waits for the answer.
template <class Request>
void askAboutAGoneWindow(const testing::XvfbServer& xvfb, Request request) {
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);
    const auto session = WindowSession::open({"x11", "dummy", PixelSize{640, 400}, {}});
    ::Display* other = XOpenDisplay(xvfb.display().c_str());
    const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(other, gone);
    request(other, gone);
    XSync(other, False);
    XCloseDisplay(other);
    std::exit(0);
}

// SDL wakes its own wait for events by an event sent to the window over a
// second connection, and one can meet the window already gone as SDL quits.
// An event sent to a window that is gone does not end the program; any
// other error still ends it as Xlib's handler does.
TEST(WindowOnX11DeathTest, AnEventSentToAWindowThatIsGoneEndsNothing) {
    const testing::XvfbServer xvfb;
    EXPECT_EXIT(askAboutAGoneWindow(xvfb,
                                    [](::Display* display, Window gone) {
                                        XEvent event{};
                                        event.xclient.type = ClientMessage;
                                        event.xclient.window = gone;
                                        event.xclient.format = 8;
                                        XSendEvent(display, gone, False, NoEventMask, &event);
                                    }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(askAboutAGoneWindow(
                    xvfb, [](::Display* display, Window gone) { XMapWindow(display, gone); }),
                ::testing::ExitedWithCode(1), "BadWindow");
}

}  // namespace
}  // namespace vyne::host
