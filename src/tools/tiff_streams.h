#pragma once

#include <tiffio.h>

#include <cstdio>
#include <string>

namespace vyne::tools {

// libtiff over a stdio stream that can seek; the stream stays open when
// the TIFF is closed. Mode as for TIFFOpen ("r", "w"). Null when libtiff
// cannot begin, having told the options' error handler why.
TIFF* openTiffOver(std::FILE* stream, const std::string& name, const char* mode,
                   TIFFOpenOptions* options);

}  // namespace vyne::tools
