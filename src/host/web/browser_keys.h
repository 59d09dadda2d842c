#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/key.h"

namespace vyne::web {

// A key pressed in the page, as the browser's keydown event tells it: the
// key's meaning (KeyboardEvent.key: "ArrowUp", "F5", "a", "é"), the key's
// place on the keyboard (KeyboardEvent.code: "KeyA", "Digit1", "Pause") and
// the modifiers held.
struct BrowserKey {
    std::string key;
    std::string code;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    // AltGr, which picks a layout's third characters; some systems report
    // it as Ctrl and Alt as well.
    bool altGraph = false;
};

// What a key pressed in the page means.
struct BrowserKeyOutcome {
    enum class Kind {
        Nothing,           // a modifier alone, a dead key, a key the viewer does not know
        Keys,              // keys for the viewer
        Break,             // Ctrl-Break (Ctrl+Pause)
        ToggleFullScreen,  // F11 and Alt+Enter, as in the window
        SavePicture,       // Ctrl+S: the page's own, the screen saved as a picture
    };
    Kind kind = Kind::Nothing;
    // For Keys: each a key, or none for a typed character that code page 437
    // lacks, to be refused with the beep.
    std::vector<std::optional<Key>> keys;
    bool operator==(const BrowserKeyOutcome&) const = default;
};

// The keys of the window's table (model/key_press.h) from the browser's
// names for them; a character typed without Ctrl or Alt is its code page
// 437 code, as text in the window is.
BrowserKeyOutcome outcomeOfBrowserKey(const BrowserKey& key);

}  // namespace vyne::web
