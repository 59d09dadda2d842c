#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "model/key.h"

namespace vyne {

// Keys in tests are written as the key poll's text: "" for none, "a" for a
// character, {'\0', scan code} for an extended key.
struct KeyText {
    KeyText(const char* text) : key(Key::fromText(text)) {}         // NOLINT: implicit on purpose
    KeyText(const std::string& text) : key(Key::fromText(text)) {}  // NOLINT
    KeyText(Key k) : key(k) {}                                      // NOLINT
    operator Key() const { return key; }                            // NOLINT
    bool empty() const { return key.none(); }

    Key key;
};

inline bool operator==(const Key& key, std::string_view text) { return key.text() == text; }

inline void PrintTo(const Key& key, std::ostream* out) {
    if (key.none()) {
        *out << "no key";
    } else if (key.isExtended()) {
        *out << "extended key " << static_cast<int>(key.scanCode());
    } else {
        *out << "key " << static_cast<int>(key.code());
    }
}

}  // namespace vyne
