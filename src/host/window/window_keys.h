#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "model/key.h"

namespace vyne::host {

// What a key pressed in the window means.
enum class PressKind {
    Nothing,           // a key the viewer does not know, or one that comes as text
    ViewerKey,         // a key for the viewer
    Break,             // Ctrl-Break
    ToggleFullScreen,  // Alt+Enter and F11: the window's own, never the viewer's
};

struct PressOutcome {
    PressKind kind = PressKind::Nothing;
    Key key;
    bool operator==(const PressOutcome&) const = default;
};

// A key press as SDL reports it: the key of the layout and the modifiers
// held. Characters come separately, as text (keysOfText).
PressOutcome outcomeOfPress(SDL_Keycode key, std::uint16_t modifiers);

// Right Alt alone among Alt and Ctrl: on layouts with AltGr the desktop may
// report AltGr so, and the text after the press tells which it was.
bool mayBeAltGr(std::uint16_t modifiers);
// Whether text after a press with Alt is the key's own character, as Alt
// gives it (with or without Shift), and not a character chosen by AltGr.
bool isTheKeysOwnText(SDL_Keycode key, std::string_view utf8);

// Typed text as keys, one for each character in code page 437; a character
// without a code there is none, to be refused with the beep.
std::vector<std::optional<Key>> keysOfText(std::string_view utf8);

}  // namespace vyne::host
