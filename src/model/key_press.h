#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/key.h"

namespace vyne {

// The keys with a meaning of their own, whatever a platform calls them.
enum class NamedKey : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Return,
    Backspace,
    Escape,
    Tab,
    Pause,
};

// A key pressed, as a host reports it: a named key, or a key of the
// layout's own character (plain ASCII, letters in lower case), with the
// modifiers held. AltGr, which picks a layout's third characters, is not Alt.
struct KeyPress {
    std::optional<NamedKey> named;
    char character = 0;
    bool ctrl = false;
    bool alt = false;
};

// What a key press means.
enum class PressKind {
    Nothing,           // a key the viewer does not know, or one that comes as text
    ViewerKey,         // a key for the viewer
    Break,             // Ctrl-Break
    ToggleFullScreen,  // Alt+Enter and F11: the host's own, never the viewer's
};

struct PressOutcome {
    PressKind kind = PressKind::Nothing;
    Key key;
    bool operator==(const PressOutcome&) const = default;
};

// The PC's key for a press: extended keys by their scan codes, Ctrl with a
// letter as its control character, Alt with a letter or a key of the top
// row as its Alt code. Characters typed without Ctrl or Alt come as text
// (keysOfText), so their presses are nothing.
PressOutcome outcomeOfPress(const KeyPress& press);

// Typed text as keys, one for each character in code page 437; a character
// without a code there is none, to be refused with the beep.
std::vector<std::optional<Key>> keysOfText(std::string_view utf8);

}  // namespace vyne
