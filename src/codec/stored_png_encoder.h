#pragma once

#include <cstdint>
#include <vector>

#include "codec/png_header.h"

namespace vyne::codec {

// A PNG file written row by row without libpng or zlib: the rows go into
// deflate's stored blocks as they are, so the file is about as large as its
// pixels. For small pictures where neither library is at hand, such as the
// web page's; only one block, 64 KiB at most, is held at a time.
class StoredPngEncoder {
public:
    // Writes the header. Throws PngError for a size PNG does not allow or a
    // bit depth other than 1 and 8.
    StoredPngEncoder(PngOutput output, const PngHeader& header);

    // The next row, top to bottom. Throws PngError past the last.
    void writeRow(const std::uint8_t* row);
    // Ends the file once every row is written. Throws PngError before.
    void finish();

private:
    void deflate(const std::uint8_t* bytes, std::size_t count);
    void writeBlock(bool last);
    void writeChunk(const char* type, const std::vector<std::uint8_t>& data);

    PngOutput output_;
    std::size_t rowSize_;
    std::uint32_t rowsLeft_;
    // The bytes of the rows, filter bytes included, not yet in a block.
    std::uint64_t rawLeft_;
    std::vector<std::uint8_t> block_;
    bool firstBlock_ = true;
    bool lastBlockWritten_ = false;
    bool finished_ = false;
    std::uint32_t adlerA_ = 1;
    std::uint32_t adlerB_ = 0;
};

}  // namespace vyne::codec
