#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/key.h"
#include "model/scan_codes.h"

namespace vyne {

// The extended key of Alt with a letter (either case) or a key of the top
// row; none for any other character.
inline std::optional<Key> altKeyFor(char character) {
    if (character >= 'a' && character <= 'z') {
        return Key::extended(scan::kAltLetter[character - 'a']);
    }
    if (character >= 'A' && character <= 'Z') {
        return Key::extended(scan::kAltLetter[character - 'A']);
    }
    if (const std::size_t at = scan::kAltTopRowKeys.find(character); at != std::string_view::npos) {
        return Key::extended(static_cast<std::uint8_t>(scan::kAltTopRowFirst + at));
    }
    return std::nullopt;
}

}  // namespace vyne
