#pragma once

// A terminal header that reaches into its sibling, the window.
#include "host/window/window_session.h"
