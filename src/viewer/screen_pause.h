#pragma once

#include "viewer/outcomes.h"
#include "viewer/view_state.h"

namespace vyne {

class Console;

// Shows "Screen: " and the screen number on row 25 and waits for a key. Esc
// abandons the file (whoever opened it closes it); any other key goes on
// with the next screen.
PauseOutcome ScreenPause(Console& console, ViewState& state);

}  // namespace vyne
