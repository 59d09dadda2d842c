#include "host/terminal/terminal_modes.h"

#include <cerrno>
#include <system_error>

#include "host/terminal/terminal_writer.h"

namespace vyne::host {

TerminalModes::TerminalModes(int inputFd, int outputFd, SignalRestore& emergency)
    : input_(inputFd), output_(outputFd), emergency_(emergency) {}

TerminalModes::~TerminalModes() { restore(); }

void TerminalModes::enterRawMode() {
    termios saved{};
    if (::tcgetattr(input_, &saved) != 0) {
        throw std::system_error(errno, std::generic_category(), "tcgetattr");
    }
    termios raw = saved;
    // BRKINT stays: a line break still arrives as SIGINT, like Ctrl-Break.
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    saved_ = saved;
    raw_ = raw;
    modes_.push_back({{}, {}, true});
    prepareEmergency();
    // TCSANOW keeps what was typed before the start.
    ::tcsetattr(input_, TCSANOW, &raw);
}

void TerminalModes::switchOn(std::string_view on, std::string_view off) {
    modes_.push_back({std::string{on}, std::string{off}, false});
    prepareEmergency();
    writeAll(output_, on);
}

void TerminalModes::restore() {
    for (auto mode = modes_.rbegin(); mode != modes_.rend(); ++mode) {
        if (mode->termios) {
            ::tcsetattr(input_, TCSANOW, &*saved_);
        } else {
            writeAll(output_, mode->off);
        }
    }
    modes_.clear();
    prepareEmergency();
}

void TerminalModes::prepareEmergency() {
    std::string off;
    bool termios = false;
    for (auto mode = modes_.rbegin(); mode != modes_.rend(); ++mode) {
        off += mode->off;
        termios = termios || mode->termios;
    }
    std::string on;
    for (const Mode& mode : modes_) {
        on += mode.on;
    }
    emergency_.prepare(off, termios ? &*saved_ : nullptr, on, termios ? &*raw_ : nullptr);
}

}  // namespace vyne::host
