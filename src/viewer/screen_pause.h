#pragma once

#include <cstdint>

#include "viewer/outcomes.h"
#include "viewer/view_state.h"

namespace vyne {

class Console;

// Shows "Screen: " and the screen number on row 25 and waits for a key. Esc
// abandons the file (whoever opened it closes it); any other key goes on.
PauseOutcome holdScreen(Console& console, std::int64_t screenNumber);

// holdScreen on the state's screen; on go on, the state moves on to the
// next screen.
PauseOutcome ScreenPause(Console& console, ViewState& state);

}  // namespace vyne
