#include "host/terminal/terminal_keyboard.h"

#include <poll.h>

#include <array>

#include "host/terminal/input_reading.h"

namespace vyne::host {

namespace {
constexpr int kNoTimeout = -1;
}  // namespace

TerminalKeyboard::TerminalKeyboard(int inputFd, KeyDecoder decoder, SignalEvents& signals,
                                   Hooks hooks)
    : input_(inputFd), decoder_(std::move(decoder)), signals_(signals), hooks_(std::move(hooks)) {}

void TerminalKeyboard::queue(std::vector<DecodedInput> inputs) {
    for (DecodedInput& input : inputs) {
        pending_.push_back(std::move(input));
    }
}

Key TerminalKeyboard::poll() {
    handleResize();
    if (!inputClosed_) {
        readInput(0);
    }
    return nextKey().value_or(Key{});
}

Key TerminalKeyboard::wait() {
    for (;;) {
        handleResize();
        if (std::optional<Key> key = nextKey()) {
            return *key;
        }
        if (signals_.breakRaised()) {
            return {};
        }
        if (inputClosed_) {
            // Nobody can type any more: the break ends the line prompt.
            signals_.raiseBreak();
            return {};
        }
        readInput(timeoutMs());
    }
}

bool TerminalKeyboard::takeBreak() { return signals_.takeBreak(); }

int TerminalKeyboard::timeoutMs() const {
    const std::optional<KeyDecoder::TimePoint> deadline = decoder_.deadline();
    return deadline ? millisecondsUntil(*deadline) : kNoTimeout;
}

void TerminalKeyboard::readInput(int timeoutMs) {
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

void TerminalKeyboard::handleResize() {
    if (signals_.takeResize() && hooks_.resized) {
        hooks_.resized();
    }
}

std::optional<Key> TerminalKeyboard::nextKey() {
    const bool deliver = !hooks_.holdsGrid || hooks_.holdsGrid();
    for (auto input = pending_.begin(); input != pending_.end();) {
        if (input->kind == InputKind::Answer) {
            if (hooks_.answered) {
                hooks_.answered(input->answer);
            }
            input = pending_.erase(input);
            continue;
        }
        const bool ctrlC = input->kind == InputKind::Key && input->key.is(kCtrlC);
        if (!deliver && !ctrlC) {
            ++input;
            continue;
        }
        if (input->kind == InputKind::Refused) {
            if (hooks_.refused) {
                hooks_.refused();
            }
            input = pending_.erase(input);
            continue;
        }
        const Key key = input->key;
        pending_.erase(input);
        return key;
    }
    return std::nullopt;
}

}  // namespace vyne::host
