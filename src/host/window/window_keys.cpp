/*
 * Translates SDL's key codes and modifier bits into the model's KeyPress and lets the model decide
 * what the press does. The other functions serve right Alt, which can mean Alt or AltGr: one tells
 * from the modifiers that a press is in doubt, the other settles it from the text that follows.
 * Nothing is kept between calls, so the caller has to remember the doubtful press.
 */
#include "host/window/window_keys.h"

#include <array>

namespace vyne::host {

namespace {

struct SdlNamedKey {
    SDL_Keycode key;
    NamedKey named;
};

// SDL's names for the keys that have a meaning of their own.
// clang-format off
constexpr std::array kNamedKeys{
    SdlNamedKey{SDLK_UP,        NamedKey::Up},
    SdlNamedKey{SDLK_DOWN,      NamedKey::Down},
    SdlNamedKey{SDLK_LEFT,      NamedKey::Left},
    SdlNamedKey{SDLK_RIGHT,     NamedKey::Right},
    SdlNamedKey{SDLK_HOME,      NamedKey::Home},
    SdlNamedKey{SDLK_END,       NamedKey::End},
    SdlNamedKey{SDLK_PAGEUP,    NamedKey::PageUp},
    SdlNamedKey{SDLK_PAGEDOWN,  NamedKey::PageDown},
    SdlNamedKey{SDLK_INSERT,    NamedKey::Insert},
    SdlNamedKey{SDLK_DELETE,    NamedKey::Delete},
    SdlNamedKey{SDLK_F1,        NamedKey::F1},
    SdlNamedKey{SDLK_F2,        NamedKey::F2},
    SdlNamedKey{SDLK_F3,        NamedKey::F3},
    SdlNamedKey{SDLK_F4,        NamedKey::F4},
    SdlNamedKey{SDLK_F5,        NamedKey::F5},
    SdlNamedKey{SDLK_F6,        NamedKey::F6},
    SdlNamedKey{SDLK_F7,        NamedKey::F7},
    SdlNamedKey{SDLK_F8,        NamedKey::F8},
    SdlNamedKey{SDLK_F9,        NamedKey::F9},
    SdlNamedKey{SDLK_F10,       NamedKey::F10},
    SdlNamedKey{SDLK_F11,       NamedKey::F11},
    SdlNamedKey{SDLK_F12,       NamedKey::F12},
    SdlNamedKey{SDLK_RETURN,    NamedKey::Return},
    SdlNamedKey{SDLK_KP_ENTER,  NamedKey::Return},
    SdlNamedKey{SDLK_BACKSPACE, NamedKey::Backspace},
    SdlNamedKey{SDLK_ESCAPE,    NamedKey::Escape},
    SdlNamedKey{SDLK_TAB,       NamedKey::Tab},
    SdlNamedKey{SDLK_PAUSE,     NamedKey::Pause},
};
// clang-format on

constexpr SDL_Keycode kFirstPrintable = ' ';
constexpr SDL_Keycode kLastPrintable = '~';

bool isLetter(SDL_Keycode key) { return key >= SDLK_a && key <= SDLK_z; }

// SDL names the keys of printable ASCII characters by those characters,
// letters in lower case.
KeyPress pressOf(SDL_Keycode key, bool ctrl, bool alt) {
    KeyPress press{std::nullopt, 0, ctrl, alt};
    for (const SdlNamedKey& entry : kNamedKeys) {
        if (entry.key == key) {
            press.named = entry.named;
            return press;
        }
    }
    // The range is checked before the cast because SDL sets a high bit in the codes of keys
    // without a character: F13, 0x40000068, would otherwise become 'h'. A key outside both the
    // table and the range keeps no name and character 0.
    if (key >= kFirstPrintable && key <= kLastPrintable) {
        press.character = static_cast<char>(key);
    }
    return press;
}

}  // namespace

PressOutcome outcomeOfPress(SDL_Keycode key, std::uint16_t modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // AltGr (the mode key, whatever Alt comes with it) picks the layout's
    // third characters, which come as text: it is not Alt.
    const bool alt = (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0;
    return vyne::outcomeOfPress(pressOf(key, ctrl, alt));
}

// Left Alt or Ctrl held as well rules AltGr out; Shift makes no difference.
bool mayBeAltGr(std::uint16_t modifiers) {
    return (modifiers & KMOD_RALT) != 0 && (modifiers & (KMOD_LALT | KMOD_CTRL)) == 0;
}

bool isTheKeysOwnText(SDL_Keycode key, std::string_view utf8) {
    // A single byte of UTF-8 is ASCII, so "é", two bytes, is not taken for the key's own text.
    // With the key below 0x80 too, the cast to char loses nothing.
    if (utf8.size() != 1 || key <= 0 || key >= 0x80) {
        return false;
    }
    const char own = static_cast<char>(key);
    const char typed = utf8.front();
    // For the Q key own is 'q', 113, and 113 - 97 + 65 = 81 is 'Q', the letter as Shift gives it.
    return typed == own || (isLetter(key) && typed == own - 'a' + 'A');
}

}  // namespace vyne::host
