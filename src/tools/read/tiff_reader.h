#pragma once

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/tiff_streams.h"
#include "tools/read/picture_reader.h"

namespace vyne::tools {

// One page of a TIFF file, of any compression and colour that libtiff
// reads. A one-bit grey page is read as its rows; any other through
// libtiff's RGBA interface, a pixel being ink when, laid over white paper,
// it is darker than middle grey.
class TiffReader : public PictureReader {
public:
    // The stream can seek and holds the TIFF from its start; page counts
    // from 1. Throws ToolFailure when the file is damaged or has no such
    // page.
    TiffReader(std::FILE* stream, std::string name, std::uint32_t page);
    ~TiffReader() override;
    TiffReader(const TiffReader&) = delete;
    TiffReader& operator=(const TiffReader&) = delete;

    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    void readRow(std::uint8_t* row, std::uint32_t columns) override;

private:
    [[noreturn]] void fail(const std::string& reason) const;
    void readBilevelRow(std::uint8_t* row, std::uint32_t columns);
    void readColourRow(std::uint8_t* row, std::uint32_t columns);

    std::string name_;
    // The last failure libtiff told for this file.
    std::string error_;
    // Closed even when the constructor fails.
    TiffHandle tiff_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t nextRow_ = 0;
    bool bilevel_ = false;
    bool inkIsZero_ = false;
    std::vector<std::uint8_t> scanline_;
    // The RGBA path reads a band of rows at a time.
    TIFFRGBAImage image_{};
    bool imageBegun_ = false;
    std::vector<std::uint32_t> band_;
    std::uint32_t bandTop_ = 0;
    std::uint32_t bandRows_ = 0;
};

}  // namespace vyne::tools
