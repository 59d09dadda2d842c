/*
 * Turns what a host reports of the keyboard into the viewer's keys, along two paths that share no
 * state. outcomeOfPress takes a press through a fixed order of cases, from the host's own
 * combinations through Ctrl and Alt to the bare named keys, with tables giving the codes.
 * keysOfText decodes typed text and looks up each character's code. A character pressed without
 * Ctrl or Alt yields nothing on the first path, so a host that feeds both gets it once, from the
 * text.
 */
#include "model/key_press.h"

#include <array>

#include "model/alt_key.h"
#include "model/cp437_unicode.h"
#include "model/scan_codes.h"
#include "model/utf8_encoding.h"

namespace vyne {

namespace {

struct ExtendedKey {
    NamedKey key;
    std::uint8_t scanCode;
};

// The extended keys by themselves, and with Ctrl where the PC has a code for
// it; a key with Ctrl that is missing here is not a key.
// clang-format off
constexpr std::array kPlainKeys{
    ExtendedKey{NamedKey::Up,       scan::kUp},
    ExtendedKey{NamedKey::Down,     scan::kDown},
    ExtendedKey{NamedKey::Left,     scan::kLeft},
    ExtendedKey{NamedKey::Right,    scan::kRight},
    ExtendedKey{NamedKey::Home,     scan::kHome},
    ExtendedKey{NamedKey::End,      scan::kEnd},
    ExtendedKey{NamedKey::PageUp,   scan::kPageUp},
    ExtendedKey{NamedKey::PageDown, scan::kPageDown},
    ExtendedKey{NamedKey::Insert,   scan::kInsert},
    ExtendedKey{NamedKey::Delete,   scan::kDelete},
    ExtendedKey{NamedKey::F1,       scan::kF1},
    ExtendedKey{NamedKey::F2,       scan::kF1 + 1},
    ExtendedKey{NamedKey::F3,       scan::kF1 + 2},
    ExtendedKey{NamedKey::F4,       scan::kF1 + 3},
    ExtendedKey{NamedKey::F5,       scan::kF1 + 4},
    ExtendedKey{NamedKey::F6,       scan::kF1 + 5},
    ExtendedKey{NamedKey::F7,       scan::kF1 + 6},
    ExtendedKey{NamedKey::F8,       scan::kF1 + 7},
    ExtendedKey{NamedKey::F9,       scan::kF1 + 8},
    ExtendedKey{NamedKey::F10,      scan::kF10},
    ExtendedKey{NamedKey::F12,      scan::kF12},
};
constexpr std::array kCtrlKeys{
    ExtendedKey{NamedKey::Left,     scan::kCtrlLeft},
    ExtendedKey{NamedKey::Right,    scan::kCtrlRight},
    ExtendedKey{NamedKey::Home,     scan::kCtrlHome},
    ExtendedKey{NamedKey::End,      scan::kCtrlEnd},
    ExtendedKey{NamedKey::PageUp,   scan::kCtrlPageUp},
    ExtendedKey{NamedKey::PageDown, scan::kCtrlPageDown},
};
// clang-format on

struct CharacterKey {
    NamedKey key;
    char code;
};

// Keys that give a character of their own but no text.
constexpr std::array kCharacterKeys{
    CharacterKey{NamedKey::Return, kReturn},
    CharacterKey{NamedKey::Backspace, kBackspace},
    CharacterKey{NamedKey::Escape, kEscape},
    CharacterKey{NamedKey::Tab, '\t'},
};

// An empty key equals no entry, so a press without a named key finds nothing here and callers need
// not test for it first.
template <typename Table>
std::optional<std::uint8_t> scanCodeIn(const Table& table, std::optional<NamedKey> key) {
    for (const ExtendedKey& entry : table) {
        if (entry.key == key) {
            return entry.scanCode;
        }
    }
    return std::nullopt;
}

PressOutcome viewerKey(Key key) { return {PressKind::ViewerKey, key}; }

bool isLetter(char character) { return character >= 'a' && character <= 'z'; }

}  // namespace

PressOutcome outcomeOfPress(const KeyPress& press) {
    const bool ctrl = press.ctrl;
    const bool alt = press.alt;
    // Tested before the other modifier cases, so F11 counts with Ctrl or Alt held too, and Alt
    // with Return is not dropped with the other Alt combinations below.
    if (press.named == NamedKey::F11 || (alt && press.named == NamedKey::Return)) {
        return {PressKind::ToggleFullScreen, {}};
    }
    if (press.named == NamedKey::Pause) {
        return ctrl ? PressOutcome{PressKind::Break, {}} : PressOutcome{};
    }
    if (ctrl && !alt) {
        if (!press.named && isLetter(press.character)) {
            // Letters count from 1: c gives 'c' - 'a' + 1 = 3, z gives 26.
            return viewerKey(Key::character(static_cast<unsigned char>(press.character - 'a' + 1)));
        }
        // Ctrl with a digit has no named key, so the lookup fails and the press means nothing, as
        // with Ctrl and F1.
        const std::optional<std::uint8_t> code = scanCodeIn(kCtrlKeys, press.named);
        return code ? viewerKey(Key::extended(*code)) : PressOutcome{};
    }
    if (alt && !ctrl && !press.named) {
        if (std::optional<Key> altKey = altKeyFor(press.character)) {
            return viewerKey(*altKey);
        }
    }
    // What is left with a modifier is dropped: Ctrl and Alt together, Alt with a named key, or Alt
    // with a character for which altKeyFor gives no key. Past this point press.named holds a key.
    if (ctrl || alt || !press.named) {
        return {};
    }
    if (const std::optional<std::uint8_t> code = scanCodeIn(kPlainKeys, press.named)) {
        return viewerKey(Key::extended(*code));
    }
    for (const CharacterKey& entry : kCharacterKeys) {
        if (entry.key == press.named) {
            return viewerKey(Key::character(static_cast<unsigned char>(entry.code)));
        }
    }
    return {};
}

std::vector<std::optional<Key>> keysOfText(std::string_view utf8) {
    std::vector<std::optional<Key>> keys;
    for (const char32_t character : decodeUtf8(utf8)) {
        const std::optional<std::uint8_t> code = cp437For(character);
        // The empty entry holds the refused character's place among the others, so the order of
        // typing is kept.
        keys.push_back(code ? std::optional<Key>(Key::character(*code)) : std::nullopt);
    }
    return keys;
}

}  // namespace vyne
