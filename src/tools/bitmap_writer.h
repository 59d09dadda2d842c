#pragma once

#include <cstdint>

namespace vyne::tools {

// Writes a one-bit picture row by row, top to bottom. A row is packed eight
// pixels a byte, the leftmost pixel in bit 7; a set bit is black ink, a
// clear bit white paper.
class BitmapWriter {
  public:
    virtual ~BitmapWriter() = default;
    virtual void writeRow(const std::uint8_t* row) = 0;
    // Completes the picture once every row has been written.
    virtual void finish() = 0;
};

constexpr std::uint32_t bytesPerRow(std::uint32_t width) {
    return (width + 7) / 8;
}

}  // namespace vyne::tools
