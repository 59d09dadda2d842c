#include "host/terminal/signal_events.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace vyne::host {

namespace {

// Lock-free atomics, so that the handlers may set them and a flag is taken
// and cleared in one step: a signal in between is never lost.
std::atomic<int> breakFlag{0};
std::atomic<int> resizeFlag{0};
static_assert(std::atomic<int>::is_always_lock_free);
std::array<int, 2> wakePipe{-1, -1};

void wake() {
    const int savedErrno = errno;
    const char byte = 0;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

void onInterrupt(int /*signal*/) {
    breakFlag = 1;
    wake();
}

void onResize(int /*signal*/) {
    resizeFlag = 1;
    wake();
}

void install(int signal, void (*handler)(int), struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, &previous);
}

}  // namespace

SignalEvents::SignalEvents() {
    if (::pipe2(wakePipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    breakFlag = 0;
    resizeFlag = 0;
    install(SIGINT, onInterrupt, previousInterrupt_);
    install(SIGWINCH, onResize, previousResize_);
}

SignalEvents::~SignalEvents() {
    ::sigaction(SIGWINCH, &previousResize_, nullptr);
    ::sigaction(SIGINT, &previousInterrupt_, nullptr);
    for (int& fd : wakePipe) {
        ::close(fd);
        fd = -1;
    }
}

int SignalEvents::wakeFd() const { return wakePipe[0]; }

void SignalEvents::drainWakeups() {
    std::array<char, 64> bytes{};
    while (::read(wakePipe[0], bytes.data(), bytes.size()) > 0) {
    }
}

bool SignalEvents::takeBreak() { return breakFlag.exchange(0) != 0; }

bool SignalEvents::takeResize() { return resizeFlag.exchange(0) != 0; }

}  // namespace vyne::host
