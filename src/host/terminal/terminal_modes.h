#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/signal_restore.h"

namespace vyne::host {

// The modes a session switches the terminal into, each remembered with what
// switches it off; restore() switches them off in reverse order. Each change
// also prepares the restore sequence that an ending signal writes.
class TerminalModes {
public:
    TerminalModes(int inputFd, int outputFd, SignalRestore& emergency);
    ~TerminalModes();
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    // No echo and no line editing; Ctrl-C, Ctrl-Z and Ctrl-S arrive as keys.
    void enterRawMode();
    // Writes on now; off is written by restore().
    void switchOn(std::string_view on, std::string_view off);
    void restore();

private:
    struct Mode {
        std::string on;
        std::string off;  // for the termios mode: none, the saved termios is set
        bool termios = false;
    };

    void prepareEmergency();

    int input_;
    int output_;
    SignalRestore& emergency_;
    std::optional<termios> saved_;
    std::optional<termios> raw_;
    std::vector<Mode> modes_;
};

}  // namespace vyne::host
