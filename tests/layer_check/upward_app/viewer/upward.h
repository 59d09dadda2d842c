#pragma once

// The dialogue reaching up into the program's entry.
#include "app/command_line.h"
