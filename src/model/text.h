#pragma once

#include <string>

namespace vyne {

// A text is a sequence of 8-bit code page 437 codes, code 0 included. Two
// texts are equal when they hold the same codes: nothing is trimmed and case
// matters, which is exactly std::string's comparison.
using Text = std::string;

// A key as the keyboard delivers it: empty (no key waiting), one character,
// or code 0 followed by the keyboard scan code for an extended key.
using Key = std::string;

inline constexpr char kEscape = 27;
inline constexpr char kReturn = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kCtrlC = 3;

inline Text textOf(unsigned char code) { return Text(1, static_cast<char>(code)); }

inline Key extendedKey(unsigned char scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }

}  // namespace vyne
