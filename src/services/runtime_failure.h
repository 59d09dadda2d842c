#pragma once

#include "services/console.h"
#include "services/failure_code.h"

namespace vyne {

// Prints the one-line failure report through the console and ends the
// program: a line break, the message, " at address ", the location code and
// two line breaks. The screen is left as it is.
[[noreturn]] void failWith(Console& console, FailureCode code, LocationCode location);

// The break routine of a line input: "*Break*" between two line breaks.
[[noreturn]] void breakProgram(Console& console);

}  // namespace vyne
