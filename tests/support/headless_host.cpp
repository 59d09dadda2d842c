#include "support/headless_host.h"

namespace vyne {

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
    for (const char c : text) {
        script_.emplace_back(Key::character(static_cast<std::uint8_t>(c)));
    }
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press(KeyText key) {
    script_.emplace_back(std::move(key));
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::pressBreak() {
    script_.emplace_back(Break{});
    return *this;
}

void ScriptedKeyboard::raiseBreaksAtFront() {
    while (!script_.empty() && std::holds_alternative<Break>(script_.front())) {
        breakFlag_ = true;
        script_.pop_front();
    }
}

Key ScriptedKeyboard::poll() {
    raiseBreaksAtFront();
    if (breakFlag_ || script_.empty()) {
        return {};
    }
    Key key = std::get<Key>(script_.front());
    script_.pop_front();
    return key;
}

Key ScriptedKeyboard::wait() {
    ++waitCount_;
    if (onWait_) {
        onWait_();
    }
    raiseBreaksAtFront();
    if (breakFlag_) {
        return {};
    }
    if (script_.empty()) {
        throw ScriptExhausted();
    }
    return poll();
}

bool ScriptedKeyboard::takeBreak() {
    raiseBreaksAtFront();
    const bool raised = breakFlag_;
    breakFlag_ = false;
    return raised;
}

}  // namespace vyne
