#include "host/web/browser_keys.h"

#include <array>
#include <string_view>

#include "model/key_press.h"
#include "model/utf8_encoding.h"

namespace vyne::web {

namespace {

struct BrowserNamedKey {
    std::string_view name;
    NamedKey named;
};

// The browser's names (KeyboardEvent.key) for the keys that have a meaning
// of their own. Ctrl+Pause is "Cancel" on some systems.
// clang-format off
constexpr std::array kNamedKeys{
    BrowserNamedKey{"ArrowUp",    NamedKey::Up},
    BrowserNamedKey{"ArrowDown",  NamedKey::Down},
    BrowserNamedKey{"ArrowLeft",  NamedKey::Left},
    BrowserNamedKey{"ArrowRight", NamedKey::Right},
    BrowserNamedKey{"Home",       NamedKey::Home},
    BrowserNamedKey{"End",        NamedKey::End},
    BrowserNamedKey{"PageUp",     NamedKey::PageUp},
    BrowserNamedKey{"PageDown",   NamedKey::PageDown},
    BrowserNamedKey{"Insert",     NamedKey::Insert},
    BrowserNamedKey{"Delete",     NamedKey::Delete},
    BrowserNamedKey{"F1",         NamedKey::F1},
    BrowserNamedKey{"F2",         NamedKey::F2},
    BrowserNamedKey{"F3",         NamedKey::F3},
    BrowserNamedKey{"F4",         NamedKey::F4},
    BrowserNamedKey{"F5",         NamedKey::F5},
    BrowserNamedKey{"F6",         NamedKey::F6},
    BrowserNamedKey{"F7",         NamedKey::F7},
    BrowserNamedKey{"F8",         NamedKey::F8},
    BrowserNamedKey{"F9",         NamedKey::F9},
    BrowserNamedKey{"F10",        NamedKey::F10},
    BrowserNamedKey{"F11",        NamedKey::F11},
    BrowserNamedKey{"F12",        NamedKey::F12},
    BrowserNamedKey{"Enter",      NamedKey::Return},
    BrowserNamedKey{"Backspace",  NamedKey::Backspace},
    BrowserNamedKey{"Escape",     NamedKey::Escape},
    BrowserNamedKey{"Tab",        NamedKey::Tab},
    BrowserNamedKey{"Pause",      NamedKey::Pause},
    BrowserNamedKey{"Cancel",     NamedKey::Pause},
};
// clang-format on

// The keys of the main block by their place (KeyboardEvent.code), for Ctrl
// and Alt on layouts whose letters are not Latin ones: "KeyA" is a.
constexpr std::string_view kLetterPlace = "Key";
constexpr std::string_view kDigitPlace = "Digit";
struct SignPlace {
    std::string_view code;
    char character;
};
constexpr std::array kSignPlaces{SignPlace{"Minus", '-'}, SignPlace{"Equal", '='}};

constexpr char kSaveLetter = 's';

std::optional<NamedKey> namedKeyOf(std::string_view name) {
    for (const BrowserNamedKey& entry : kNamedKeys) {
        if (entry.name == name) {
            return entry.named;
        }
    }
    return std::nullopt;
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isPrintableAscii(char c) { return c >= ' ' && c <= '~'; }

// The key's own character as Ctrl and Alt read it: the layout's ASCII
// character, else the US layout's at the key's place; 0 for neither.
char ownCharacterOf(const BrowserKey& key) {
    if (key.key.size() == 1 && isPrintableAscii(key.key.front())) {
        return lowerCase(key.key.front());
    }
    const std::string_view code = key.code;
    if (code.size() == kLetterPlace.size() + 1 && code.starts_with(kLetterPlace)) {
        return lowerCase(code.back());
    }
    if (code.size() == kDigitPlace.size() + 1 && code.starts_with(kDigitPlace)) {
        return code.back();
    }
    for (const SignPlace& sign : kSignPlaces) {
        if (code == sign.code) {
            return sign.character;
        }
    }
    return 0;
}

BrowserKeyOutcome outcomeOf(const PressOutcome& press) {
    switch (press.kind) {
        case PressKind::ViewerKey:
            return {BrowserKeyOutcome::Kind::Keys, {press.key}};
        case PressKind::Break:
            return {BrowserKeyOutcome::Kind::Break, {}};
        case PressKind::ToggleFullScreen:
            return {BrowserKeyOutcome::Kind::ToggleFullScreen, {}};
        case PressKind::Nothing:
            break;
    }
    return {};
}

}  // namespace

BrowserKeyOutcome outcomeOfBrowserKey(const BrowserKey& key) {
    const bool ctrl = key.ctrl && !key.altGraph;
    const bool alt = key.alt && !key.altGraph;
    KeyPress press{namedKeyOf(key.key), 0, ctrl, alt};
    if (!press.named && key.code == "Pause") {
        press.named = NamedKey::Pause;
    }
    if (press.named) {
        return outcomeOf(outcomeOfPress(press));
    }
    if (ctrl || alt) {
        press.character = ownCharacterOf(key);
        if (ctrl && !alt && press.character == kSaveLetter) {
            return {BrowserKeyOutcome::Kind::SavePicture, {}};
        }
        return outcomeOf(outcomeOfPress(press));
    }
    // A key that gives text names itself by that one character; longer names
    // ("Shift", "Dead", "Process") give none.
    if (decodeUtf8(key.key).size() != 1) {
        return {};
    }
    return {BrowserKeyOutcome::Kind::Keys, keysOfText(key.key)};
}

}  // namespace vyne::web
