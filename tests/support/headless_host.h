#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "services/display.h"
#include "services/keyboard.h"
#include "support/key_text.h"

namespace vyne {

// A host without a terminal, for tests: keys come from a script, and every
// presented screen can be looked at.
class HeadlessDisplay : public Display {
public:
    void present(const ScreenModel& screen) override {
        last_ = screen;
        ++presentCount_;
    }
    void beep() override { ++beepCount_; }

    const ScreenModel& lastPresented() const { return last_; }
    int presentCount() const { return presentCount_; }
    int beepCount() const { return beepCount_; }

private:
    ScreenModel last_;
    int presentCount_ = 0;
    int beepCount_ = 0;
};

// Thrown when the program waits for a key that the script does not hold.
class ScriptExhausted : public std::runtime_error {
public:
    ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class ScriptedKeyboard : public Keyboard {
public:
    struct Break {};
    using Step = std::variant<Key, Break>;

    // Adds keys: each character of text is one key.
    ScriptedKeyboard& type(std::string_view text);
    ScriptedKeyboard& press(KeyText key);
    // Raises the break flag when the script reaches this point.
    ScriptedKeyboard& pressBreak();

    // Called each time the program waits for a key, before it gets one.
    void onWait(std::function<void()> hook) { onWait_ = std::move(hook); }

    Key poll() override;
    Key wait() override;
    bool takeBreak() override;

    std::size_t keysLeft() const { return script_.size(); }
    int waitCount() const { return waitCount_; }

private:
    void raiseBreaksAtFront();

    std::deque<Step> script_;
    std::function<void()> onWait_;
    bool breakFlag_ = false;
    int waitCount_ = 0;
};

}  // namespace vyne
