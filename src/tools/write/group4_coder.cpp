#include "tools/write/group4_coder.h"

#include <array>
#include <cstring>

#include "tools/common/tiff_streams.h"
#include "tools/common/tool_failure.h"
#include "tools/write/screen_image.h"

namespace vyne::tools {

namespace {

constexpr std::size_t kScreenBytes = std::size_t{kScreenRows} * GraphicsPage::kBytesPerRow;

}  // namespace

void Group4Coder::fail(const std::string& error) const {
    throw ToolFailure(name_, "write failed" + (error.empty() ? std::string() : ": " + error));
}

std::span<const std::uint8_t> Group4Coder::code(const GraphicsPage& page) {
    std::string error;
    TiffHandle tiff = openTiffInMemory(file_, name_, error);
    if (tiff == nullptr) {
        fail(error);
    }
    const bool tagged =
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, std::uint32_t{kScreenWidth}) != 0 &&
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, std::uint32_t{kScreenRows}) != 0 &&
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 1) != 0 &&
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 1) != 0 &&
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4) != 0 &&
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) != 0 &&
        TIFFSetField(tiff.get(), TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) != 0 &&
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, std::uint32_t{kScreenRows}) != 0;
    if (!tagged) {
        fail(error);
    }
    // The coder may work in the buffer it is given: it gets a copy.
    std::array<std::uint8_t, kScreenBytes> rows{};
    std::memcpy(rows.data(), page.row(0), rows.size());
    std::uint64_t* offsets = nullptr;
    std::uint64_t* counts = nullptr;
    if (TIFFWriteEncodedStrip(tiff.get(), 0, rows.data(), static_cast<tmsize_t>(rows.size())) < 0 ||
        TIFFGetField(tiff.get(), TIFFTAG_STRIPOFFSETS, &offsets) == 0 ||
        TIFFGetField(tiff.get(), TIFFTAG_STRIPBYTECOUNTS, &counts) == 0) {
        fail(error);
    }
    const std::size_t offset = offsets[0];
    const std::size_t count = counts[0];
    // The TIFF's directory goes after the strip; the strip stays where it is.
    tiff.reset();
    if (!error.empty() || offset + count > file_.size()) {
        fail(error);
    }
    return {file_.data() + offset, count};
}

}  // namespace vyne::tools
