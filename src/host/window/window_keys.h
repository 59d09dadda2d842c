#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>

#include "model/key_press.h"

namespace vyne::host {

// A key press as SDL reports it: the key of the layout and the modifiers
// held. Characters come separately, as text (keysOfText).
PressOutcome outcomeOfPress(SDL_Keycode key, std::uint16_t modifiers);

// Right Alt alone among Alt and Ctrl: on layouts with AltGr the desktop may
// report AltGr so, and the text after the press tells which it was.
bool mayBeAltGr(std::uint16_t modifiers);
// Whether text after a press with Alt is the key's own character, as Alt
// gives it (with or without Shift), and not a character chosen by AltGr.
bool isTheKeysOwnText(SDL_Keycode key, std::string_view utf8);

}  // namespace vyne::host
