#pragma once

// A terminal header on the shared host layer: the terminal's to check, and
// allowed there.
#include "host/event_pump.h"
