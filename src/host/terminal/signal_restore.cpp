#include "host/terminal/signal_restore.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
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
int terminalInput = STDIN_FILENO;
int terminalOutput = STDOUT_FILENO;

void onEndingSignal(int signal) {
    [[maybe_unused]] ssize_t ignored = ::write(terminalOutput, &kCancel, 1);
    ignored = ::write(terminalOutput, restoreBytes.data(), static_cast<std::size_t>(restoreLength));
    if (haveTermios != 0) {
        ::tcsetattr(terminalInput, TCSANOW, &savedTermios);
    }
    // SA_RESETHAND has put the default action back; the signal raised again
    // is delivered with it as soon as this handler returns.
    ::raise(signal);
}

sigset_t endingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : SignalRestore::kEndingSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

SignalRestore::SignalRestore(int inputFd, int outputFd) {
    terminalInput = inputFd;
    terminalOutput = outputFd;
    restoreLength = 0;
    haveTermios = 0;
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
    action.sa_mask = endingSignalSet();
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &action, &previous_[i]);
    }
}

SignalRestore::~SignalRestore() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    if (ownStack_) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        ::sigaltstack(&none, nullptr);
    }
}

void SignalRestore::prepare(std::string_view bytes, const termios* saved) {
    const sigset_t blocked = endingSignalSet();
    sigset_t previousMask;
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    const std::size_t length = std::min(bytes.size(), kMaxRestoreBytes);
    std::copy_n(bytes.data(), length, restoreBytes.data());
    restoreLength = static_cast<std::sig_atomic_t>(length);
    if (saved != nullptr) {
        savedTermios = *saved;
    }
    haveTermios = saved != nullptr ? 1 : 0;
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

}  // namespace vyne::host
