#include "tools/read/tiff_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "tools/common/tiff_streams.h"
#include "tools/common/tool_failure.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

namespace {

constexpr unsigned kMiddleGrey = 128;
constexpr unsigned kOpaque = 255;
constexpr std::uint32_t kBandRows = 64;
// Luminance weights out of 1000.
constexpr unsigned kRedWeight = 299;
constexpr unsigned kGreenWeight = 587;
constexpr unsigned kBlueWeight = 114;
constexpr unsigned kWeightTotal = 1000;

void setPixel(std::uint8_t* row, std::uint32_t x) {
    row[x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
}

// libtiff's RGBA pixels carry their alpha premultiplied: laid over white,
// each channel gains the paper that shows through.
bool isInk(std::uint32_t pixel) {
    const unsigned alpha = TIFFGetA(pixel);
    const unsigned grey = (TIFFGetR(pixel) * kRedWeight + TIFFGetG(pixel) * kGreenWeight +
                           TIFFGetB(pixel) * kBlueWeight) /
                          kWeightTotal;
    return grey + (kOpaque - alpha) < kMiddleGrey;
}

}  // namespace

TiffReader::TiffReader(std::FILE* stream, std::string name, std::uint32_t page)
    : name_(std::move(name)) {
    tiff_ = openTiffOver(stream, name_, "r", error_);
    if (tiff_ == nullptr) {
        fail("damaged TIFF picture");
    }
    if (page > 1 && TIFFSetDirectory(tiff_.get(), static_cast<tdir_t>(page - 1)) == 0) {
        fail("has no page " + std::to_string(page));
    }
    std::uint16_t bits = 0;
    std::uint16_t samples = 0;
    std::uint16_t photometric = 0;
    TIFFGetField(tiff_.get(), TIFFTAG_IMAGEWIDTH, &width_);
    TIFFGetField(tiff_.get(), TIFFTAG_IMAGELENGTH, &height_);
    TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    const bool hasPhotometric = TIFFGetField(tiff_.get(), TIFFTAG_PHOTOMETRIC, &photometric) != 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_ORIENTATION, &orientation);
    bilevel_ = bits == 1 && samples == 1 && hasPhotometric &&
               (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK) &&
               orientation == ORIENTATION_TOPLEFT && TIFFIsTiled(tiff_.get()) == 0;
    if (bilevel_) {
        inkIsZero_ = photometric == PHOTOMETRIC_MINISBLACK;
        scanline_.resize(static_cast<std::size_t>(TIFFScanlineSize(tiff_.get())));
        return;
    }
    std::array<char, 1024> reason{};
    if (TIFFRGBAImageOK(tiff_.get(), reason.data()) == 0 ||
        TIFFRGBAImageBegin(&image_, tiff_.get(), 0, reason.data()) == 0) {
        fail(std::string("unreadable TIFF picture: ") + reason.data());
    }
    imageBegun_ = true;
    image_.req_orientation = ORIENTATION_TOPLEFT;
    band_.resize(static_cast<std::size_t>(width_) * kBandRows);
}

TiffReader::~TiffReader() {
    if (imageBegun_) {
        TIFFRGBAImageEnd(&image_);
    }
}

void TiffReader::fail(const std::string& reason) const {
    throw ToolFailure(name_, reason + (error_.empty() ? "" : " (" + error_ + ")"));
}

void TiffReader::readRow(std::uint8_t* row, std::uint32_t columns) {
    if (nextRow_ == height_) {
        fail("picture data end early");
    }
    std::memset(row, 0, bytesPerRow(columns));
    if (bilevel_) {
        readBilevelRow(row, columns);
    } else {
        readColourRow(row, columns);
    }
    ++nextRow_;
}

void TiffReader::readBilevelRow(std::uint8_t* row, std::uint32_t columns) {
    if (TIFFReadScanline(tiff_.get(), scanline_.data(), nextRow_, 0) < 0) {
        fail("damaged TIFF picture data");
    }
    const std::size_t kept = bytesPerRow(columns);
    for (std::size_t i = 0; i < kept; ++i) {
        row[i] = inkIsZero_ ? static_cast<std::uint8_t>(~scanline_[i]) : scanline_[i];
    }
    if (const std::uint32_t spare = columns % 8; spare != 0) {
        row[kept - 1] &= static_cast<std::uint8_t>(0xFF00U >> spare);
    }
}

void TiffReader::readColourRow(std::uint8_t* row, std::uint32_t columns) {
    if (nextRow_ >= bandTop_ + bandRows_) {
        bandTop_ = nextRow_;
        bandRows_ = std::min(kBandRows, height_ - bandTop_);
        image_.row_offset = static_cast<int>(bandTop_);
        image_.col_offset = 0;
        if (TIFFRGBAImageGet(&image_, band_.data(), width_, bandRows_) == 0) {
            fail("damaged TIFF picture data");
        }
    }
    const std::uint32_t* const pixels =
        band_.data() + static_cast<std::size_t>(nextRow_ - bandTop_) * width_;
    for (std::uint32_t x = 0; x < columns; ++x) {
        if (isInk(pixels[x])) {
            setPixel(row, x);
        }
    }
}

}  // namespace vyne::tools
