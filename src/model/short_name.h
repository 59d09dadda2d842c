#pragma once

#include <string>
#include <string_view>

namespace vyne {

// A DOS file name: a name part of up to 8 characters and an extension of up
// to 3, as the directory shows them (without padding).
struct ShortName {
    std::string base;
    std::string extension;
    bool operator==(const ShortName&) const = default;
};

inline constexpr std::size_t kBaseLength = 8;
inline constexpr std::size_t kExtensionLength = 3;

// Whether a character may stand in a DOS file name.
bool isShortNameCharacter(char c);

// A character upper-cased as names are compared: ASCII letters only.
constexpr char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The short name of a host name that is already a valid 8.3 name: a name
// part of 1 to 8 and an optional extension of 1 to 3 legal characters, one
// dot at most. Returns false for any other host name.
bool parseShortName(std::string_view hostName, ShortName& name);

// Whether a name typed in 8 + 3 blank-padded positions names this short
// name; letters compare without regard to case.
bool matchesTyped(const ShortName& name, std::string_view typedBase,
                  std::string_view typedExtension);

// Whether a listing pattern in 8 + 3 blank-padded positions takes this
// short name: "?" matches any character, blanks included; letters compare
// without regard to case.
bool matchesPattern(const ShortName& name, std::string_view patternBase,
                    std::string_view patternExtension);

// The 12-character listing entry: the name part padded to 8, "." (or a blank
// when there is no extension), the extension padded to 3.
std::string listingEntry(const ShortName& name);

}  // namespace vyne
