#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vyne::tools {

// Greys as the readers give them: how light a pixel is, laid over white
// paper.
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kWhite = 255;
// A pixel darker than this is ink, when greys are not diffused.
inline constexpr std::uint8_t kMiddleGrey = 128;

// How many pixels a picture has to a unit of length, across and down;
// both above 0. Only their ratio, the pixels' shape, is used.
struct PictureResolution {
    double across = 1.0;
    double down = 1.0;
};

// A picture read row by row, top to bottom, as greys; a TIFF may have more
// pages after the first.
class PictureReader {
public:
    // Each row is read up to columnLimit pixels from the left, the rest
    // read past.
    explicit PictureReader(std::uint32_t columnLimit) : columnLimit_(columnLimit) {}
    virtual ~PictureReader() = default;
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // The size of the page being read.
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    // The page's resolution, where the picture tells it.
    virtual std::optional<PictureResolution> resolution() const { return std::nullopt; }
    // The greys that readRow gives: the width, cut at the column limit.
    std::uint32_t columns() const { return keptOf(width()); }
    // Reads the next row of the page into greys, columns() of them. Throws
    // ToolFailure when the picture is damaged or cut short.
    virtual void readRow(std::uint8_t* greys) = 0;
    // Goes on to the next page; false when the page was the last. Throws
    // ToolFailure when the next page is damaged.
    virtual bool nextPage() { return false; }

protected:
    // The columns kept of a row of the given width; for a reader's own
    // constructor, which cannot call width() yet.
    std::uint32_t keptOf(std::uint32_t width) const { return std::min(width, columnLimit_); }

private:
    std::uint32_t columnLimit_;
};

}  // namespace vyne::tools
