#pragma once

// A header of the web page's host that reaches into its sibling, the window.
#include "host/window/window_session.h"
