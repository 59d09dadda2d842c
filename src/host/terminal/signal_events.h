#pragma once

#include <csignal>

namespace vyne::host {

// SIGINT raises the break flag and SIGWINCH notes a new window size; either
// wakes whoever waits on wakeFd(). One instance at a time: signal handlers
// are process-wide.
class SignalEvents {
public:
    SignalEvents();
    ~SignalEvents();
    SignalEvents(const SignalEvents&) = delete;
    SignalEvents& operator=(const SignalEvents&) = delete;

    // Readable after a signal; wait on it next to the terminal's input.
    int wakeFd() const;
    void drainWakeups();

    bool takeBreak();
    bool takeResize();

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousResize_ {};
};

}  // namespace vyne::host
