#pragma once

#include "viewer/outcomes.h"
#include "viewer/view_state.h"

namespace vyne {

class Console;
class FileService;

// Shows "Screen: " and the screen number on row 25 and waits for a key. Esc
// closes file number 1 and abandons the file; any other key goes on with
// the next screen.
PauseOutcome ScreenPause(Console& console, FileService& files, ViewState& state);

}  // namespace vyne
