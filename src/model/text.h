#pragma once

#include <string>

namespace vyne {

// A text is a sequence of 8-bit code page 437 codes, code 0 included. Two
// texts are equal when they hold the same codes: nothing is trimmed and case
// matters, which is exactly std::string's comparison.
using Text = std::string;

inline constexpr char kEscape = 27;
inline constexpr char kReturn = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kCtrlC = 3;

inline Text textOf(unsigned char code) { return Text(1, static_cast<char>(code)); }

}  // namespace vyne
