#pragma once

#include <cstdint>
#include <string_view>

#include "model/text.h"

namespace vyne {

// A key as the keyboard delivers it: none (no key waiting), a character of
// code page 437, or an extended key (arrows, function keys, Alt with a key)
// with its PC scan code.
class Key {
public:
    constexpr Key() = default;

    static constexpr Key character(std::uint8_t code) { return Key(Kind::Character, code); }
    static constexpr Key extended(std::uint8_t scanCode) { return Key(Kind::Extended, scanCode); }
    // The key whose text is given, as the key poll returns it: empty, one
    // character, or code 0 and the scan code.
    static constexpr Key fromText(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        if (text.size() == 2 && text[0] == '\0') {
            return extended(static_cast<std::uint8_t>(text[1]));
        }
        return character(static_cast<std::uint8_t>(text[0]));
    }

    constexpr bool none() const { return kind_ == Kind::None; }
    constexpr bool isCharacter() const { return kind_ == Kind::Character; }
    constexpr bool isExtended() const { return kind_ == Kind::Extended; }
    // Whether this is the character key of the given code.
    constexpr bool is(std::uint8_t characterCode) const {
        return isCharacter() && value_ == characterCode;
    }
    // The character's code; code 0 for an extended key, as on the PC.
    constexpr std::uint8_t code() const { return isCharacter() ? value_ : 0; }
    // The scan code of an extended key; 0 for any other.
    constexpr std::uint8_t scanCode() const { return isExtended() ? value_ : 0; }

    // The key as text: empty, one character, or code 0 and the scan code.
    Text text() const {
        switch (kind_) {
            case Kind::Character:
                return Text(1, static_cast<char>(value_));
            case Kind::Extended:
                return Text{'\0', static_cast<char>(value_)};
            case Kind::None:
                break;
        }
        return {};
    }

    constexpr bool operator==(const Key&) const = default;

private:
    enum class Kind : std::uint8_t { None, Character, Extended };
    constexpr Key(Kind kind, std::uint8_t value) : kind_(kind), value_(value) {}

    Kind kind_ = Kind::None;
    std::uint8_t value_ = 0;
};

}  // namespace vyne
