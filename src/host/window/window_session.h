#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/event_pump.h"
#include "model/screen_scale.h"
#include "services/display.h"
#include "services/keyboard.h"

namespace vyne::host {

class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The window was closed: the program ends at once. Thrown by the session's
// keyboard while it polls or waits.
class WindowClosed : public std::runtime_error {
public:
    WindowClosed() : std::runtime_error("the window was closed") {}
};

struct WindowOptions {
    // SDL's drivers by name; empty for SDL's own choice. Tests use
    // "offscreen" and "dummy".
    std::string videoDriver;
    std::string audioDriver;
    // The window's size in points; none for the largest scale that fits the
    // display's work area.
    std::optional<PixelSize> size;
    // The session's clock; none for the steady clock. Tests set their own.
    SessionClock clock;
};

class WindowDisplay;

// A desktop window through SDL, open for as long as the session lives.
class WindowSession {
public:
    virtual ~WindowSession() = default;
    virtual Display& display() = 0;
    virtual Keyboard& keyboard() = 0;
    virtual WindowDisplay& windowDisplay() = 0;

    // After a failure report or a break: the title says that the program
    // has ended and the window keeps showing the screen until a key is
    // pressed or the window is closed.
    virtual void holdEnded() = 0;

    // Whether a desktop is there to open a window on: WAYLAND_DISPLAY or
    // DISPLAY is set.
    static bool desktopAvailable();
    // Throws WindowUnavailable when SDL cannot open a window.
    static std::unique_ptr<WindowSession> open(const WindowOptions& options = {});
};

}  // namespace vyne::host
