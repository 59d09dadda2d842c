#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/read/picture_reader.h"

namespace vyne::tools {

// A page of a picture scaled to a width of `columns` pixels, each twice as
// tall as wide, as the old screen's pixels are: the picture keeps its
// shape, from its resolution where it has one, else from square pixels.
// Each new pixel is the mean of the greys it covers, so that the scaling
// goes either way; the rows are read as they are needed.
class FitScaler {
public:
    // The height of the old screen's pixel over its width.
    static constexpr double kPixelShape = 2.0;

    // The rows of the scaled page: none for a page without pixels, at
    // least one for any other.
    static std::uint64_t rowsFor(std::uint32_t width, std::uint32_t height,
                                 const std::optional<PictureResolution>& resolution,
                                 std::uint32_t columns);

    // The page is read with whole rows, its columns() being its width.
    FitScaler(PictureReader& page, std::uint32_t columns);

    std::uint64_t rows() const { return rows_; }
    // The greys of the next row, `columns` of them. Throws ToolFailure
    // from the reader.
    const std::vector<double>& nextRow();

private:
    void readScaledRow();

    PictureReader& page_;
    std::uint32_t columns_;
    std::uint64_t rows_;
    std::uint64_t nextRow_ = 0;
    // The page's row last read, as read and scaled across, and the count
    // of rows read.
    std::vector<std::uint8_t> greys_;
    std::vector<double> across_;
    std::uint64_t rowsRead_ = 0;
    std::vector<double> row_;
};

}  // namespace vyne::tools
