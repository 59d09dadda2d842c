#include "tools/encode/fit_scaler.h"

#include <algorithm>
#include <cmath>

namespace vyne::tools {

std::uint64_t FitScaler::rowsFor(std::uint32_t width, std::uint32_t height,
                                 const std::optional<PictureResolution>& resolution,
                                 std::uint32_t columns) {
    if (width == 0 || height == 0) {
        return 0;
    }
    // The pixels' width over their height.
    const double shape = resolution ? resolution->down / resolution->across : 1.0;
    const double rows = std::round(static_cast<double>(columns) * height /
                                   (static_cast<double>(width) * shape * kPixelShape));
    // Far beyond any page that could be written, and still exact.
    constexpr double kUnreachable = 0x1p62;
    return static_cast<std::uint64_t>(std::clamp(rows, 1.0, kUnreachable));
}

FitScaler::FitScaler(PictureReader& page, std::uint32_t columns)
    : page_(page),
      columns_(columns),
      rows_(rowsFor(page.width(), page.height(), page.resolution(), columns)),
      greys_(page.columns()),
      across_(columns),
      row_(columns) {}

// Input pixel i covers [i * columns, (i + 1) * columns) of a line of
// width * columns units, output pixel x [x * width, (x + 1) * width).
void FitScaler::readScaledRow() {
    page_.readRow(greys_.data());
    ++rowsRead_;
    const std::uint64_t width = greys_.size();
    const std::uint64_t columns = columns_;
    std::uint64_t at = 0;
    std::uint64_t in = 0;
    double sum = 0;
    for (std::uint64_t x = 0; x < columns;) {
        const std::uint64_t outEnd = (x + 1) * width;
        const std::uint64_t inEnd = (in + 1) * columns;
        const std::uint64_t end = std::min(outEnd, inEnd);
        sum += static_cast<double>(greys_[in]) * static_cast<double>(end - at);
        at = end;
        if (at == inEnd) {
            ++in;
        }
        if (at == outEnd) {
            across_[x] = sum / static_cast<double>(width);
            sum = 0;
            ++x;
        }
    }
}

// Input row i covers [i * rows, (i + 1) * rows) of a column of
// height * rows units, output row y [y * height, (y + 1) * height).
const std::vector<double>& FitScaler::nextRow() {
    const std::uint64_t height = page_.height();
    std::fill(row_.begin(), row_.end(), 0.0);
    std::uint64_t at = nextRow_ * height;
    const std::uint64_t end = at + height;
    while (at < end) {
        if (at >= rowsRead_ * rows_) {
            readScaledRow();
        }
        const std::uint64_t part = std::min(end, rowsRead_ * rows_) - at;
        for (std::size_t x = 0; x < row_.size(); ++x) {
            row_[x] += across_[x] * static_cast<double>(part);
        }
        at += part;
    }
    for (double& grey : row_) {
        grey /= static_cast<double>(height);
    }
    ++nextRow_;
    return row_;
}

}  // namespace vyne::tools
