#pragma once

// A services header that knows the terminal.
#include <termios.h>
