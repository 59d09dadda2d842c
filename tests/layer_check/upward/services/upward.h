#pragma once

// A services header that reaches up into the viewer.
#include "viewer/main_loop.h"
