#pragma once

#include <optional>
#include <variant>

#include "model/text.h"

namespace vyne {

// How a typed line reads as an answer.
struct FieldRefused {};
struct FieldOverflow {};

using TextField = std::variant<Text, FieldRefused>;
using NumberField = std::variant<float, FieldRefused, FieldOverflow>;

// A text answer: leading blanks skipped; a quoted text up to the closing
// quote (commas allowed), or the text up to the end with trailing blanks
// removed. Anything but blanks after the field refuses the line.
TextField readTextField(const Text& line);

// A numeric answer: a decimal number with optional sign, point, exponent
// (E or D) and type mark (%, # or !), or a constant in &H hexadecimal or
// &O / & octal; blanks between the digits are skipped; an empty line is 0.
// The result is single precision.
NumberField readNumberField(const Text& line);

}  // namespace vyne
