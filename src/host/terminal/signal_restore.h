#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <string_view>

namespace vyne::host {

// On a signal that ends the program (SIGTERM, SIGHUP, SIGQUIT and the crash
// signals) writes a restore sequence prepared in advance and sets the saved
// termios, then lets the signal's default action end the program, so that
// the parent still sees the signal. The handler runs on a stack of its own,
// so that a stack overflow is restored from too. One instance at a time.
class SignalRestore {
public:
    SignalRestore(int inputFd, int outputFd);
    ~SignalRestore();
    SignalRestore(const SignalRestore&) = delete;
    SignalRestore& operator=(const SignalRestore&) = delete;

    // What a signal restores: the bytes that switch the modes off, and the
    // termios to set again (none until raw mode is on).
    void prepare(std::string_view restoreBytes, const termios* saved);

    static constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                               SIGABRT, SIGBUS, SIGFPE,  SIGILL};

private:
    std::array<struct sigaction, kEndingSignals.size()> previous_{};
    bool ownStack_ = false;
};

}  // namespace vyne::host
