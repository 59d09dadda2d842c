#pragma once

#include "model/text.h"
#include "services/failure_code.h"

namespace vyne {

class Console;
class FileService;

// Prints, from the cursor on, the 12-character entry of every ordinary file
// that matches the pattern (an optional drive and colon, then an 8.3 name
// pattern where "*" fills its part with "?" and "?" matches any one
// character), six to a row at width 80. Nothing matching is "File not
// found".
// A failure is reported at the given place.
void listFiles(Console& console, FileService& files, const Text& pattern, const CallSite& site);

}  // namespace vyne
