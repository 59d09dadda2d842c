#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fax/column_kernel.h"
#include "fax/fax_format.h"
#include "model/graphics_page.h"

namespace vyne::fax {

// Collects the column patterns of one band, one byte a column, and sets
// their pixels on the page a band at a time through the kernel: eight
// columns make one byte of each of the six pixel rows. Pattern bit 5 is the
// top row of the band and bit 0 the bottom row. The places from the next
// column on, up to the page's last column, are always clear; the place
// behind it, which runs of the kernel may write, is never read.
template <ColumnKernel Kernel>
class BandBuffer {
public:
    explicit BandBuffer(GraphicsPage& page) : page_(page) {}

    // Any column: those beyond the page are never set on it.
    void put(std::int64_t column, std::uint8_t pattern) {
        if (column < GraphicsPage::kWidth) {
            patterns_[static_cast<std::size_t>(column)] = pattern;
        }
    }

    // The place of a column up to 640 for a kernel's run, and how many
    // columns from it are drawn at most before the clipping: up to 640.
    std::uint8_t* at(std::int64_t column) {
        return patterns_.data() + static_cast<std::size_t>(column);
    }
    static std::size_t roomFrom(std::int64_t column) {
        return static_cast<std::size_t>(kLastColumn + 1 - column);
    }

    // Sets the pixels of the columns before end on the band at bandTop and
    // empties the buffer.
    void flush(int bandTop, std::int64_t end) {
        const int columns =
            end < GraphicsPage::kWidth ? static_cast<int>(end) : GraphicsPage::kWidth;
        Kernel::flush(patterns_.data(), columns, page_.row(bandTop));
    }

private:
    static_assert(GraphicsPage::kWidth % Kernel::kBlock == 0);

    GraphicsPage& page_;
    // Column 640 has a place for the kernels' runs that draw it; it is
    // never set on the page.
    std::array<std::uint8_t, static_cast<std::size_t>(kLastColumn) + 1> patterns_{};
};

}  // namespace vyne::fax
