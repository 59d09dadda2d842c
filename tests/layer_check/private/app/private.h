#pragma once

// The program's entry on a header the terminal keeps to itself.
#include "host/terminal/terminal_display.h"
