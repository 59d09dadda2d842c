#include "host/terminal/signal_restore.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace vyne::host {

namespace {

constexpr std::size_t kMaxRestoreBytes = 1024;
// Cancels an escape sequence that the signal cut short, so that the
// terminal reads the restore sequence from its start.
constexpr char kCancel = 0x18;
constexpr std::size_t kHandlerStackSize = 64 * 1024;

alignas(16) std::array<char, kHandlerStackSize> handlerStack{};

std::array<char, kMaxRestoreBytes> restoreBytes{};
volatile std::sig_atomic_t restoreLength = 0;
termios savedTermios{};
volatile std::sig_atomic_t haveTermios = 0;
std::array<char, kMaxRestoreBytes> resumeBytes{};
volatile std::sig_atomic_t resumeLength = 0;
termios rawTermios{};
volatile std::sig_atomic_t haveRawTermios = 0;
int terminalInput = STDIN_FILENO;
int terminalOutput = STDOUT_FILENO;

void writeRestore() {
    [[maybe_unused]] ssize_t ignored = ::write(terminalOutput, &kCancel, 1);
    ignored = ::write(terminalOutput, restoreBytes.data(), static_cast<std::size_t>(restoreLength));
    if (haveTermios != 0) {
        ::tcsetattr(terminalInput, TCSANOW, &savedTermios);
    }
}

void onEndingSignal(int signal) {
    writeRestore();
    // SA_RESETHAND has put the default action back; the signal raised again
    // is delivered with it as soon as this handler returns.
    ::raise(signal);
}

sigset_t signalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : SignalRestore::kEndingSignals) {
        sigaddset(&set, signal);
    }
    for (const int signal : SignalRestore::kStopSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// Stops the process by the signal's default action, right here, and
// returns once it is continued, the signal's action as it was.
void stopBy(int signal) {
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction before {};
    ::sigaction(signal, &stop, &before);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigset_t mask;
    ::sigprocmask(SIG_UNBLOCK, &only, &mask);
    ::raise(signal);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(signal, &before, nullptr);
}

// Whether another process group has the terminal: continued in the
// background, where the terminal is not ours to change.
bool inBackground() {
    const pid_t foreground = ::tcgetpgrp(terminalInput);
    return foreground > 0 && foreground != ::getpgrp();
}

// A process group that no shell looks after discards stop signals, so a
// stop that never happened is not waited for again and again.
constexpr int kMostBackgroundStops = 64;

void onStopSignal(int signal) {
    const int savedErrno = errno;
    writeRestore();
    stopBy(signal);
    for (int stops = 0; stops < kMostBackgroundStops && inBackground(); ++stops) {
        stopBy(SIGTTOU);
    }
    if (haveRawTermios != 0) {
        ::tcsetattr(terminalInput, TCSANOW, &rawTermios);
    }
    [[maybe_unused]] const ssize_t ignored =
        ::write(terminalOutput, resumeBytes.data(), static_cast<std::size_t>(resumeLength));
    // Everything is drawn afresh, as after a resize.
    ::raise(SIGWINCH);
    errno = savedErrno;
}

// Whatever stopped the program (SIGSTOP too, which no handler sees), the
// screen may have been written over meanwhile: it is drawn afresh.
void onContinue(int /*signal*/) {
    const int savedErrno = errno;
    ::raise(SIGWINCH);
    errno = savedErrno;
}

struct sigaction stopAction() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_mask = signalSet();
    action.sa_flags = SA_ONSTACK | SA_RESTART;
    return action;
}

}  // namespace

SignalRestore::SignalRestore(int inputFd, int outputFd) {
    terminalInput = inputFd;
    terminalOutput = outputFd;
    restoreLength = 0;
    haveTermios = 0;
    resumeLength = 0;
    haveRawTermios = 0;
    // A stack for the handler, unless one is set already (a sanitizer's).
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own{};
        own.ss_sp = handlerStack.data();
        own.ss_size = handlerStack.size();
        ownStack_ = ::sigaltstack(&own, nullptr) == 0;
    }
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    action.sa_mask = signalSet();
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : kEndingSignals) {
        install(signal, action);
    }
    const struct sigaction stop = stopAction();
    for (const int signal : kStopSignals) {
        install(signal, stop);
    }
    struct sigaction resume {};
    resume.sa_handler = onContinue;
    sigemptyset(&resume.sa_mask);
    resume.sa_flags = SA_ONSTACK | SA_RESTART;
    install(SIGCONT, resume);
}

// Sets the handler unless the signal was ignored at the start.
void SignalRestore::install(int signal, const struct sigaction& action) {
    Handled& handled = handled_[handledCount_++];
    handled.signal = signal;
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN &&
        ::sigaction(signal, &action, nullptr) == 0) {
        handled.previous = previous;
    }
}

SignalRestore::~SignalRestore() {
    for (const Handled& handled : handled_) {
        if (handled.previous) {
            ::sigaction(handled.signal, &*handled.previous, nullptr);
        }
    }
    if (ownStack_) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        ::sigaltstack(&none, nullptr);
    }
}

void SignalRestore::prepare(std::string_view bytes, const termios* saved, std::string_view resume,
                            const termios* raw) {
    const sigset_t blocked = signalSet();
    sigset_t previousMask;
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    const std::size_t length = std::min(bytes.size(), kMaxRestoreBytes);
    std::copy_n(bytes.data(), length, restoreBytes.data());
    restoreLength = static_cast<std::sig_atomic_t>(length);
    if (saved != nullptr) {
        savedTermios = *saved;
    }
    haveTermios = saved != nullptr ? 1 : 0;
    const std::size_t resumeSize = std::min(resume.size(), kMaxRestoreBytes);
    std::copy_n(resume.data(), resumeSize, resumeBytes.data());
    resumeLength = static_cast<std::sig_atomic_t>(resumeSize);
    if (raw != nullptr) {
        rawTermios = *raw;
    }
    haveRawTermios = raw != nullptr ? 1 : 0;
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

}  // namespace vyne::host
