#pragma once

#include "fax/decode_outcome.h"
#include "services/failure_code.h"
#include "viewer/view_state.h"

namespace vyne {

class Console;
class FileService;

namespace picture {

// The decoder's calls of the file services, each its own place in a
// failure report.
inline constexpr CallSite kCharacterRead = CallSite::current();
inline constexpr CallSite kEndTest = CallSite::current();
inline constexpr CallSite kSelectorRead = CallSite::current();
inline constexpr CallSite kParameterRead = CallSite::current();

}  // namespace picture

// The viewer's decoder: file number 1 onto the console's graphics page,
// with the screen pause at every full screen.
DecodeOutcome FaxStreamDecoder(Console& console, FileService& files, ViewState& state);

}  // namespace vyne
