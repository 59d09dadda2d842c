#pragma once

#include <cstddef>
#include <cstdint>

namespace vyne::tools {

// Writes a one-bit picture row by row, top to bottom. A row is packed eight
// pixels a byte, the leftmost pixel in bit 7; a set bit is black ink, a
// clear bit white paper.
class BitmapWriter {
public:
    virtual ~BitmapWriter() = default;
    virtual void writeRow(const std::uint8_t* row) = 0;
    // Rows that follow each other in memory, each rowBytes long.
    virtual void writeRows(const std::uint8_t* rows, std::size_t count, std::size_t rowBytes) {
        for (std::size_t i = 0; i < count; ++i) {
            writeRow(rows + i * rowBytes);
        }
    }
    // Completes the picture once every row has been written.
    virtual void finish() = 0;
};

constexpr std::size_t bytesPerRow(std::uint32_t width) { return (std::size_t{width} + 7) / 8; }

}  // namespace vyne::tools
