#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fax/fax_format.h"
#include "model/graphics_page.h"

namespace vyne::fax {

// Collects the column patterns of one band, one byte a column, and sets
// their pixels on the page a band at a time: eight columns make one byte
// of each of the six pixel rows. Pattern bit 5 is the top row of the band
// and bit 0 the bottom row.
class BandBuffer {
public:
    explicit BandBuffer(GraphicsPage& page) : page_(page) { patterns_.fill(0); }

    // Any column: those beyond the page are never set on it.
    void put(std::int64_t column, std::uint8_t pattern) {
        if (column < GraphicsPage::kWidth) {
            patterns_[static_cast<std::size_t>(column)] = pattern;
        }
    }

    // Sets the pixels of the columns before end on the band at bandTop and
    // empties the buffer.
    void flush(int bandTop, std::int64_t end) {
        const int columns =
            end < GraphicsPage::kWidth ? static_cast<int>(end) : GraphicsPage::kWidth;
        for (int first = 0; first < columns; first += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, patterns_.data() + first, sizeof eight);
            if (eight == 0) {
                continue;
            }
            std::memset(patterns_.data() + first, 0, sizeof eight);
            for (int row = 0; row < kBandHeight; ++row) {
                page_.row(bandTop + row)[first >> 3] |= rowByte(eight, kBandHeight - 1 - row);
            }
        }
    }

private:
    // Gathers bit `bit` of each of eight little-endian bytes into one byte,
    // the first byte's bit becoming bit 7.
    static std::uint8_t rowByte(std::uint64_t eight, int bit) {
        static_assert(std::endian::native == std::endian::little);
        constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
        constexpr std::uint64_t kGather = 0x8040201008040201ULL;
        return static_cast<std::uint8_t>((((eight >> bit) & kLowBits) * kGather) >> 56);
    }

    GraphicsPage& page_;
    std::array<std::uint8_t, GraphicsPage::kWidth> patterns_{};
};

}  // namespace vyne::fax
