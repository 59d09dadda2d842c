#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vyne {

// The 640 x 200 two-colour page, one bit per pixel, eight pixels a byte with
// the leftmost pixel in bit 7. Colour 1 (a set bit) is the foreground.
class GraphicsPage {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 200;
    static constexpr int kBytesPerRow = kWidth / 8;

    using Bytes = std::array<std::uint8_t, kBytesPerRow * kHeight>;

    static constexpr bool contains(int x, int y) {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
    }

    bool pixel(int x, int y) const {
        return contains(x, y) && (bytes_[index(x, y)] & maskOf(x)) != 0;
    }

    void setPixel(int x, int y) {
        if (contains(x, y)) {
            bytes_[index(x, y)] |= maskOf(x);
        }
    }

    void clear() { bytes_.fill(0); }

    // Clears pixel rows [firstRow, firstRow + count).
    void clearRows(int firstRow, int count) {
        std::fill_n(row(firstRow), static_cast<std::size_t>(count) * kBytesPerRow, 0);
    }

    // Moves pixel rows [firstRow + distance, lastRow] up by distance and
    // clears the rows that become free at the bottom of that range.
    void scrollRowsUp(int firstRow, int lastRow, int distance) {
        const int moved = lastRow - firstRow + 1 - distance;
        std::memmove(row(firstRow), row(firstRow + distance),
                     static_cast<std::size_t>(moved) * kBytesPerRow);
        clearRows(lastRow + 1 - distance, distance);
    }

    std::uint8_t* row(int y) {
        return bytes_.data() + static_cast<std::ptrdiff_t>(y) * kBytesPerRow;
    }
    const std::uint8_t* row(int y) const {
        return bytes_.data() + static_cast<std::ptrdiff_t>(y) * kBytesPerRow;
    }

    const Bytes& bytes() const { return bytes_; }
    bool operator==(const GraphicsPage&) const = default;

private:
    static constexpr std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * kBytesPerRow + static_cast<std::size_t>(x >> 3);
    }
    static constexpr std::uint8_t maskOf(int x) {
        return static_cast<std::uint8_t>(0x80U >> (x & 7));
    }

    Bytes bytes_{};
};

}  // namespace vyne
