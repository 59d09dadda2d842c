#pragma once

#include <cstdint>

namespace vyne::tools {

// A picture read row by row, top to bottom, as ink and paper.
class PictureReader {
public:
    virtual ~PictureReader() = default;
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    // Reads the next row into row, packed as BitmapWriter rows: the first
    // `columns` pixels (at most the width) are kept, the rest are read
    // past. Throws ToolFailure when the picture is damaged or cut short.
    virtual void readRow(std::uint8_t* row, std::uint32_t columns) = 0;
};

}  // namespace vyne::tools
