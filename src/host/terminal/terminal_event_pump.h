#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "host/event_pump.h"
#include "host/key_queue.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/signal_events.h"
#include "host/terminal/window_size.h"

namespace vyne::host {

// What the terminal's events other than keys are handed to: the session's
// display.
class TerminalEventTarget {
public:
    virtual ~TerminalEventTarget() = default;
    // False while the terminal is too small to show the grid: keys wait
    // with the pump until it is large enough, all but Ctrl-C.
    virtual bool holdsGrid() const = 0;
    // The terminal has a new size.
    virtual void resize(WindowSize size) = 0;
    // Whether the too-small notice offers the window: then W (or w), typed
    // while the terminal is too small, asks for the dialogue to go on there.
    virtual bool offersWindow() const { return false; }
    // An answer of the terminal that came after the start-up probe.
    virtual void answered(std::string_view answer) = 0;
    // A typed character was refused.
    virtual void beep() = 0;
};

// The terminal session's events: the terminal's input, decoded into keys
// and answers, and SIGINT and SIGWINCH. Waiting sleeps in poll() until
// input arrives, a signal comes or the decoder's pause after an Esc runs
// out.
class TerminalEventPump final : public EventPump {
public:
    // The terminal's size is read from outputFd after each SIGWINCH.
    TerminalEventPump(int inputFd, int outputFd, KeyDecoder decoder, SignalEvents& signals,
                      KeyQueue& keys, TerminalEventTarget& display);

    // Input decoded before the pump existed, such as keys typed while the
    // terminal was being probed.
    void queue(std::vector<DecodedInput> inputs);

    void takeWaiting() override;
    void waitForEvent() override;

private:
    void readInput(int timeoutMs);
    void deliver();
    int timeoutMs() const;

    int input_;
    int output_;
    KeyDecoder decoder_;
    SignalEvents& signals_;
    KeyQueue& keys_;
    TerminalEventTarget& display_;
    // Decoded and not yet handed on: keys wait here while the terminal is
    // too small.
    std::deque<DecodedInput> pending_;
    bool inputClosed_ = false;
};

}  // namespace vyne::host
