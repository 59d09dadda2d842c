#pragma once

// A codec header: the library it wraps is allowed, the system is not.
#include <png.h>
#include <unistd.h>
#include <zlib.h>
