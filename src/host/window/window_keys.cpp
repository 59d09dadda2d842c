#include "host/window/window_keys.h"

#include <array>
#include <cstdint>

#include "model/alt_key.h"
#include "model/cp437_unicode.h"
#include "model/scan_codes.h"
#include "model/utf8_encoding.h"

namespace vyne::host {

namespace {

struct ExtendedKey {
    SDL_Keycode key;
    std::uint8_t scanCode;
};

// The extended keys by themselves, and with Ctrl where the PC has a code for
// it; a key with Ctrl that is missing here is not a key.
// clang-format off
constexpr std::array kPlainKeys{
    ExtendedKey{SDLK_UP,       scan::kUp},
    ExtendedKey{SDLK_DOWN,     scan::kDown},
    ExtendedKey{SDLK_LEFT,     scan::kLeft},
    ExtendedKey{SDLK_RIGHT,    scan::kRight},
    ExtendedKey{SDLK_HOME,     scan::kHome},
    ExtendedKey{SDLK_END,      scan::kEnd},
    ExtendedKey{SDLK_PAGEUP,   scan::kPageUp},
    ExtendedKey{SDLK_PAGEDOWN, scan::kPageDown},
    ExtendedKey{SDLK_INSERT,   scan::kInsert},
    ExtendedKey{SDLK_DELETE,   scan::kDelete},
    ExtendedKey{SDLK_F1,       scan::kF1},
    ExtendedKey{SDLK_F2,       scan::kF1 + 1},
    ExtendedKey{SDLK_F3,       scan::kF1 + 2},
    ExtendedKey{SDLK_F4,       scan::kF1 + 3},
    ExtendedKey{SDLK_F5,       scan::kF1 + 4},
    ExtendedKey{SDLK_F6,       scan::kF1 + 5},
    ExtendedKey{SDLK_F7,       scan::kF1 + 6},
    ExtendedKey{SDLK_F8,       scan::kF1 + 7},
    ExtendedKey{SDLK_F9,       scan::kF1 + 8},
    ExtendedKey{SDLK_F10,      scan::kF10},
    ExtendedKey{SDLK_F12,      scan::kF12},
};
constexpr std::array kCtrlKeys{
    ExtendedKey{SDLK_LEFT,     scan::kCtrlLeft},
    ExtendedKey{SDLK_RIGHT,    scan::kCtrlRight},
    ExtendedKey{SDLK_HOME,     scan::kCtrlHome},
    ExtendedKey{SDLK_END,      scan::kCtrlEnd},
    ExtendedKey{SDLK_PAGEUP,   scan::kCtrlPageUp},
    ExtendedKey{SDLK_PAGEDOWN, scan::kCtrlPageDown},
};
// clang-format on

struct CharacterKey {
    SDL_Keycode key;
    char code;
};

// Keys that give a character of their own but no text.
constexpr std::array kCharacterKeys{
    CharacterKey{SDLK_RETURN, kReturn},
    CharacterKey{SDLK_KP_ENTER, kReturn},
    CharacterKey{SDLK_BACKSPACE, kBackspace},
    CharacterKey{SDLK_ESCAPE, kEscape},
    CharacterKey{SDLK_TAB, '\t'},
};

template <typename Table>
std::optional<std::uint8_t> scanCodeIn(const Table& table, SDL_Keycode key) {
    for (const ExtendedKey& entry : table) {
        if (entry.key == key) {
            return entry.scanCode;
        }
    }
    return std::nullopt;
}

PressOutcome viewerKey(Key key) { return {PressKind::ViewerKey, key}; }

bool isLetter(SDL_Keycode key) { return key >= SDLK_a && key <= SDLK_z; }

// Alt with a letter, a digit, "-" or "=": the PC's Alt codes.
// Alt with a key: the keys of letters and of the top row are their ASCII
// characters.
std::optional<Key> altKeyOf(SDL_Keycode key) {
    return key < 0x80 ? altKeyFor(static_cast<char>(key)) : std::nullopt;
}

}  // namespace

PressOutcome outcomeOfPress(SDL_Keycode key, std::uint16_t modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // AltGr (the mode key, whatever Alt comes with it) picks the layout's
    // third characters, which come as text: it is not Alt.
    const bool alt = (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        return {PressKind::ToggleFullScreen, {}};
    }
    if (key == SDLK_PAUSE) {
        return ctrl ? PressOutcome{PressKind::Break, {}} : PressOutcome{};
    }
    if (ctrl && !alt) {
        if (isLetter(key)) {
            return viewerKey(Key::character(static_cast<unsigned char>(key - SDLK_a + 1)));
        }
        const std::optional<std::uint8_t> code = scanCodeIn(kCtrlKeys, key);
        return code ? viewerKey(Key::extended(*code)) : PressOutcome{};
    }
    if (alt && !ctrl) {
        if (std::optional<Key> altKey = altKeyOf(key)) {
            return viewerKey(*altKey);
        }
    }
    if (ctrl || alt) {
        return {};
    }
    if (const std::optional<std::uint8_t> code = scanCodeIn(kPlainKeys, key)) {
        return viewerKey(Key::extended(*code));
    }
    for (const CharacterKey& entry : kCharacterKeys) {
        if (entry.key == key) {
            return viewerKey(Key::character(static_cast<unsigned char>(entry.code)));
        }
    }
    return {};
}

bool mayBeAltGr(std::uint16_t modifiers) {
    return (modifiers & KMOD_RALT) != 0 && (modifiers & (KMOD_LALT | KMOD_CTRL)) == 0;
}

bool isTheKeysOwnText(SDL_Keycode key, std::string_view utf8) {
    if (utf8.size() != 1 || key <= 0 || key >= 0x80) {
        return false;
    }
    const char own = static_cast<char>(key);
    const char typed = utf8.front();
    return typed == own || (isLetter(key) && typed == own - 'a' + 'A');
}

std::vector<std::optional<Key>> keysOfText(std::string_view utf8) {
    std::vector<std::optional<Key>> keys;
    for (const char32_t character : decodeUtf8(utf8)) {
        const std::optional<std::uint8_t> code = cp437For(character);
        keys.push_back(code ? std::optional<Key>(Key::character(*code)) : std::nullopt);
    }
    return keys;
}

}  // namespace vyne::host
