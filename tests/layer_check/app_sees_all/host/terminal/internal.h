#pragma once

// A terminal header on its own internals: allowed, and not the entry's to
// check.
#include "host/terminal/key_decoder.h"
