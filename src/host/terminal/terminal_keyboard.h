#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "host/terminal/signal_events.h"
#include "services/keyboard.h"

namespace vyne::host {

// The viewer's keys from the terminal's input. Waiting sleeps in poll()
// until input arrives, a signal comes or the Esc timeout runs out.
class TerminalKeyboard : public Keyboard {
public:
    struct Hooks {
        std::function<void()> refused;  // a typed character was refused: beep
        std::function<void()> resized;  // the window size changed
        // an answer of the terminal that came after the start-up probe
        std::function<void(std::string_view)> answered;
        // False while the terminal is too small to show the grid: keys are
        // kept until it is large enough, all but Ctrl-C.
        std::function<bool()> holdsGrid;
    };

    TerminalKeyboard(int inputFd, KeyDecoder decoder, SignalEvents& signals, Hooks hooks);

    // Input decoded before the keyboard existed, such as keys typed while
    // the terminal was being probed.
    void queue(std::vector<DecodedInput> inputs);

    Key poll() override;
    Key wait() override;
    bool takeBreak() override;

private:
    void readInput(int timeoutMs);
    void handleResize();
    std::optional<Key> nextKey();
    int timeoutMs() const;

    int input_;
    KeyDecoder decoder_;
    SignalEvents& signals_;
    Hooks hooks_;
    std::deque<DecodedInput> pending_;
    bool inputClosed_ = false;
};

}  // namespace vyne::host
