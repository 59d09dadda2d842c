#pragma once

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/tiff_streams.h"
#include "tools/read/picture_reader.h"
#include "tools/read/tiff_samples.h"

namespace vyne::tools {

// The pages of a TIFF file, of any compression and colour that libtiff
// reads, from a given page on. The common kinds of page are read row by
// row as stored (TiffSamples); any other through libtiff's RGBA
// interface, a band of rows at a time.
class TiffReader : public PictureReader {
public:
    // The stream can seek and holds the TIFF from its start; page counts
    // from 1. Throws ToolFailure when the file is damaged, has no such
    // page, or the page cannot be read within the read memory limit.
    TiffReader(std::FILE* stream, std::string name, std::uint32_t page, std::uint32_t columnLimit);
    ~TiffReader() override;
    TiffReader(const TiffReader&) = delete;
    TiffReader& operator=(const TiffReader&) = delete;

    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    std::optional<PictureResolution> resolution() const override { return resolution_; }
    void readRow(std::uint8_t* greys) override;
    bool nextPage() override;

private:
    void beginPage();
    void checkFaxCoding();
    void beginRgba();
    void endPage();
    void readStoredRow(std::uint8_t* greys);
    void readRgbaRow(std::uint8_t* greys);
    // The name of the file, and of the page after the first.
    std::string subject() const;
    [[noreturn]] void fail(const std::string& reason) const;

    std::FILE* stream_;
    std::string name_;
    // The last failure libtiff told for this file.
    std::string error_;
    // Closed even when the constructor fails.
    TiffHandle tiff_;
    std::uint32_t page_ = 1;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::optional<PictureResolution> resolution_;
    std::uint32_t nextRow_ = 0;
    // A page read as stored: its rows, and how they become greys.
    std::optional<TiffSamples> samples_;
    std::vector<std::uint8_t> stored_;
    // A page read through the RGBA interface, a band of rows at a time.
    TIFFRGBAImage image_{};
    bool imageBegun_ = false;
    std::vector<std::uint32_t> band_;
    std::uint32_t bandCapacity_ = 0;
    std::uint32_t bandTop_ = 0;
    std::uint32_t bandRows_ = 0;
};

}  // namespace vyne::tools
