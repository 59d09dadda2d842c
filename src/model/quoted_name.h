#pragma once

#include <string>
#include <string_view>

namespace vyne {

// A name or a word that a user typed, as messages show it: in single
// quotes, with whatever a terminal would act on escaped as in C ("\n",
// "\t", "\r", "\xHH"), and with the quote and the backslash escaped, so
// that a message stays one line and shows every byte of it. Well-formed
// UTF-8 is kept, but for the C1 controls.
std::string quotedName(std::string_view name);

}  // namespace vyne
