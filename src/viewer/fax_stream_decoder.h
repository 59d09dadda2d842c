#pragma once

#include "fax/decode_outcome.h"
#include "viewer/view_state.h"

namespace vyne {

class Console;
class FileService;

// The viewer's decoder: file number 1 onto the console's graphics page,
// with the screen pause at every full screen.
DecodeOutcome FaxStreamDecoder(Console& console, FileService& files, ViewState& state);

}  // namespace vyne
