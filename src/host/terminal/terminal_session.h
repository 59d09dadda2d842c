#pragma once

#include <memory>
#include <stdexcept>

#include "services/display.h"
#include "services/keyboard.h"

namespace vyne::host {

class NotATerminal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TerminalOptions {
    // A desktop is there to open a window on: a terminal too small for the
    // grid offers the window in its notice.
    bool offerWindow = false;
};

// The terminal Vyne was started from, put into the state the viewer needs
// for as long as the session lives; the destructor gives it back as it was.
class TerminalSession {
public:
    virtual ~TerminalSession() = default;
    virtual Display& display() = 0;
    virtual Keyboard& keyboard() = 0;
    // The user took the window the too-small notice offered: the keyboard's
    // waits return at once, and the session is to be closed for the window.
    virtual bool windowWanted() const = 0;

    // Throws NotATerminal when standard input or output is not a terminal.
    static std::unique_ptr<TerminalSession> open(const TerminalOptions& options = {});
};

}  // namespace vyne::host
