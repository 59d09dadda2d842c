#include "host/terminal/terminal_event_pump.h"

#include <poll.h>

#include <array>

#include "host/terminal/input_reading.h"

namespace vyne::host {

namespace {
constexpr int kNoTimeout = -1;
// The key the too-small notice names for the window.
constexpr std::uint8_t kWindowKey = 'w';
constexpr std::uint8_t kWindowKeyShifted = 'W';
}  // namespace

TerminalEventPump::TerminalEventPump(int inputFd, int outputFd, KeyDecoder decoder,
                                     SignalEvents& signals, KeyQueue& keys,
                                     TerminalEventTarget& display)
    : input_(inputFd),
      output_(outputFd),
      decoder_(std::move(decoder)),
      signals_(signals),
      keys_(keys),
      display_(display) {}

void TerminalEventPump::queue(std::vector<DecodedInput> inputs) {
    for (DecodedInput& input : inputs) {
        pending_.push_back(std::move(input));
    }
}

// The signals' flags are looked at after the input is read, which drains
// their wake-ups: a signal whose wake-up was drained is never left for a
// sleep to miss.
void TerminalEventPump::takeWaiting() {
    if (!inputClosed_) {
        readInput(0);
    }
    if (signals_.takeResize()) {
        display_.resize(windowSizeOrGrid(output_));
    }
    if (signals_.takeBreak()) {
        keys_.raiseBreak();
    }
    deliver();
}

void TerminalEventPump::waitForEvent() {
    if (inputClosed_) {
        // Nobody can type any more: the break ends the line prompt.
        keys_.raiseBreak();
        return;
    }
    readInput(timeoutMs());
}

int TerminalEventPump::timeoutMs() const {
    const std::optional<KeyDecoder::TimePoint> deadline = decoder_.deadline();
    return deadline ? millisecondsUntil(*deadline) : kNoTimeout;
}

void TerminalEventPump::readInput(int timeoutMs) {
    std::array<pollfd, 2> fds{{{input_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
        signals_.drainWakeups();
    }
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
        DecodedRead read = readDecoded(input_, decoder_);
        queue(std::move(read.inputs));
        inputClosed_ = inputClosed_ || read.closed;
    }
    queue(decoder_.flush(KeyDecoder::Clock::now()));
}

// Answers go to the display at once; keys and refused characters only
// while the terminal can show the grid, but Ctrl-C always, and W where the
// notice offers the window.
void TerminalEventPump::deliver() {
    const bool holdsGrid = display_.holdsGrid();
    for (auto input = pending_.begin(); input != pending_.end();) {
        if (input->kind == InputKind::Answer) {
            display_.answered(input->answer);
            input = pending_.erase(input);
            continue;
        }
        const bool isKey = input->kind == InputKind::Key;
        if (!holdsGrid && isKey && display_.offersWindow() &&
            (input->key.is(kWindowKey) || input->key.is(kWindowKeyShifted))) {
            keys_.askHandOver();
            input = pending_.erase(input);
            continue;
        }
        const bool ctrlC = isKey && input->key.is(kCtrlC);
        if (!holdsGrid && !ctrlC) {
            ++input;
            continue;
        }
        if (input->kind == InputKind::Refused) {
            display_.beep();
        } else {
            keys_.push(input->key);
        }
        input = pending_.erase(input);
    }
}

}  // namespace vyne::host
