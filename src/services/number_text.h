#pragma once

#include "model/text.h"

namespace vyne {

// The text of a printed number: a sign character (a blank for zero and
// positive numbers, "-" for negative ones), then the digits. Whole numbers
// below 10 000 000 have no point; others show up to seven significant
// digits, with an exponent such as "E+07" where they need one.
Text numberText(double number);

}  // namespace vyne
