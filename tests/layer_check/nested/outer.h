#pragma once

// A header of the host layer that reaches into the web page's host, a
// sibling layer inside its directory.
#include "host/web/page.h"
