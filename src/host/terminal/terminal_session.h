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

// The terminal Vyne was started from, put into the state the viewer needs
// for as long as the session lives; the destructor gives it back as it was.
class TerminalSession {
public:
    virtual ~TerminalSession() = default;
    virtual Display& display() = 0;
    virtual Keyboard& keyboard() = 0;

    // Throws NotATerminal when standard input or output is not a terminal.
    static std::unique_ptr<TerminalSession> open();
};

}  // namespace vyne::host
