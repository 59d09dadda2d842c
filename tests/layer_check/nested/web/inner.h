#pragma once

// A header of the layer inside: no part of the outer layer, so its includes
// are not the outer layer's to check (host may not include the viewer).
#include "viewer/main_loop.h"
