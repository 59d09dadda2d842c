#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vyne::host {

// On a signal that ends the program (every signal whose default action
// does, crash signals included) writes a restore sequence prepared in
// advance and sets the saved termios, then lets the signal's default action
// end the program, so that the parent still sees the signal. On a signal
// that stops it (SIGTSTP, SIGTTIN, SIGTTOU) restores the terminal the same
// way and stops; once continued, sets the modes again. Every SIGCONT raises
// SIGWINCH, on which the screen is drawn afresh. A signal ignored at the start stays
// ignored. The handlers run on a stack of their own, so that a stack
// overflow is restored from too. One instance at a time.
class SignalRestore {
public:
    SignalRestore(int inputFd, int outputFd);
    ~SignalRestore();
    SignalRestore(const SignalRestore&) = delete;
    SignalRestore& operator=(const SignalRestore&) = delete;

    // What a signal restores: the bytes that switch the modes off, and the
    // termios to set again (none until raw mode is on); and what continuing
    // after a stop sets again: the bytes that switch the modes on, and the
    // termios of raw mode.
    void prepare(std::string_view restoreBytes, const termios* saved,
                 std::string_view resumeBytes = {}, const termios* raw = nullptr);

    static constexpr std::array kEndingSignals{
        SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGABRT,   SIGBUS,  SIGFPE,
        SIGILL,  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
        SIGXFSZ, SIGSYS,  SIGTRAP, SIGPIPE, SIGIO,     SIGPWR,  SIGSTKFLT};
    static constexpr std::array kStopSignals{SIGTSTP, SIGTTIN, SIGTTOU};

private:
    // Every signal a handler is set for (those that end the program, those
    // that stop it, and SIGCONT) with the action it had before; none where
    // it was ignored and so left alone.
    struct Handled {
        int signal = 0;
        std::optional<struct sigaction> previous;
    };
    void install(int signal, const struct sigaction& action);

    std::array<Handled, kEndingSignals.size() + kStopSignals.size() + 1> handled_{};
    std::size_t handledCount_ = 0;
    bool ownStack_ = false;
};

}  // namespace vyne::host
