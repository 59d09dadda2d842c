#pragma once

// A viewer header that knows the browser.
#include <emscripten.h>
