#include "tools/write/tiff_pages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "model/fax_resolution.h"
#include "tools/common/tiff_streams.h"
#include "tools/common/tool_failure.h"
#include "tools/write/screen_image.h"

namespace vyne::tools {

namespace {

constexpr std::size_t kScreenBytes = std::size_t{kScreenRows} * GraphicsPage::kBytesPerRow;
// The page number tag counts in 16 bits; a larger count is told as 0,
// which TIFF reads as unknown.
constexpr std::uint64_t kMostPagesTold = std::numeric_limits<std::uint16_t>::max();
// A classic TIFF ends at 4 GiB. Group 4 writes a screen of short runs all
// over in up to about twice its raw bytes, deflate and none in little more
// than them; a file that could pass the limit is written as BigTIFF.
constexpr std::uint64_t kClassicLimit = std::uint64_t{1} << 32;
constexpr std::uint64_t kWorstScreenBytes = 2 * kScreenBytes;

// libtiff's deflate level: on the samples and the bench's halftone, 8 makes
// pages 4 % smaller than its default of 6; 9 and above cost several times
// the time for little more.
constexpr int kDeflateLevel = 8;

std::uint16_t tagOf(Compression compression) {
    switch (compression) {
        case Compression::Deflate:
            return COMPRESSION_ADOBE_DEFLATE;
        case Compression::None:
            return COMPRESSION_NONE;
        case Compression::Group4:
            break;
    }
    return COMPRESSION_CCITTFAX4;
}

}  // namespace

TiffPages::TiffPages(OutputFile& file, std::uint64_t pages, Compression compression)
    : file_(file), pages_(pages), compression_(tagOf(compression)) {
    const bool big = pages > kClassicLimit / kWorstScreenBytes;
    tiff_ = openTiffWriter(file_.seekableStream(), file_.displayName(), big ? "w8" : "w", error_);
    if (tiff_ == nullptr) {
        fail();
    }
}

TiffPages::~TiffPages() = default;

void TiffPages::fail() const {
    if (const int error = lastTiffStreamError(); error != 0) {
        throw ToolFailure(file_.displayName(), "write failed: " + systemReason(error));
    }
    throw ToolFailure(file_.displayName(),
                      "write failed" + (error_.empty() ? std::string() : ": " + error_));
}

void TiffPages::takeScreen(const GraphicsPage& page) {
    const auto pageNumber = static_cast<std::uint16_t>(std::min(written_, kMostPagesTold));
    const auto pagesTold = static_cast<std::uint16_t>(pages_ <= kMostPagesTold ? pages_ : 0);
    const bool tagged =
        TIFFSetField(tiff_.get(), TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_IMAGEWIDTH, std::uint32_t{kScreenWidth}) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_IMAGELENGTH, std::uint32_t{kScreenRows}) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_BITSPERSAMPLE, 1) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_SAMPLESPERPIXEL, 1) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_COMPRESSION, compression_) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_ROWSPERSTRIP, std::uint32_t{kScreenRows}) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_XRESOLUTION, kDotsPerInchAcross) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_YRESOLUTION, kDotsPerInchDown) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) != 0 &&
        TIFFSetField(tiff_.get(), TIFFTAG_PAGENUMBER, pageNumber, pagesTold) != 0;
    if (!tagged || (compression_ == COMPRESSION_ADOBE_DEFLATE &&
                    TIFFSetField(tiff_.get(), TIFFTAG_ZIPQUALITY, kDeflateLevel) == 0)) {
        fail();
    }
    // The encoder may work in the buffer it is given: it gets a copy.
    std::array<std::uint8_t, kScreenBytes> rows{};
    std::memcpy(rows.data(), page.row(0), rows.size());
    if (TIFFWriteEncodedStrip(tiff_.get(), 0, rows.data(), static_cast<tmsize_t>(rows.size())) <
            0 ||
        TIFFWriteDirectory(tiff_.get()) == 0) {
        fail();
    }
    ++written_;
}

void TiffPages::finish() {
    tiff_.reset();
    if (!error_.empty()) {
        fail();
    }
}

}  // namespace vyne::tools
