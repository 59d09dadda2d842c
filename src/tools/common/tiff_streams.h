#pragma once

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vyne::tools {

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// libtiff over a stdio stream that can seek; the stream stays open when
// the TIFF is closed. Mode as for TIFFOpen ("r", "w"). Each failure libtiff
// tells for this TIFF replaces error, which must outlive it; warnings are
// dropped. largestAllocation, when not 0, is the most that libtiff may
// allocate at once for this TIFF. Null when libtiff cannot begin, error
// then telling why. Throws ToolFailure when out of memory.
TiffHandle openTiffOver(std::FILE* stream, const std::string& name, const char* mode,
                        std::string& error, std::size_t largestAllocation = 0);

// The errno of the last write or seek that failed on this thread, through
// the stream of a TIFF opened with openTiffOver or openTiffWriter since
// then; 0 for none.
// libtiff's own message does not keep the system's reason.
int lastTiffStreamError();

// libtiff writing ("w", "w8") from where the stream stands, through its
// descriptor and without reading back what it wrote; the stream is flushed
// first and stands after the file once the TIFF is closed. A failure of a
// write that only the close makes is told in error as well.
TiffHandle openTiffWriter(std::FILE* stream, const std::string& name, const char* mode,
                          std::string& error);

// libtiff writing a TIFF into bytes, which it replaces and which must
// outlive it.
TiffHandle openTiffInMemory(std::vector<std::uint8_t>& bytes, const std::string& name,
                            std::string& error);

}  // namespace vyne::tools
