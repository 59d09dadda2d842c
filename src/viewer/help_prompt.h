#pragma once

#include "viewer/outcomes.h"

namespace vyne {

class Console;

// Offers the two ways on from an empty file name: Esc exits, any other key
// clears the screen and goes on to the listing.
HelpOutcome HelpPrompt(Console& console);

}  // namespace vyne
