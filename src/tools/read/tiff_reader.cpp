#include "tools/read/tiff_reader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/common/tool_failure.h"
#include "tools/read/luminance.h"
#include "tools/read/read_failure.h"
#include "tools/read/read_memory.h"

namespace vyne::tools {

namespace {

constexpr unsigned kOpaque = 255;
constexpr std::size_t kRgbaPixelBytes = 4;
// What the RGBA interface's band of rows may take of the read memory.
constexpr std::uint64_t kRgbaBandLimit = std::uint64_t{16} << 20;
// The codec's working copy of a row, besides the row itself.
constexpr std::uint64_t kStoredRowCopies = 2;
// The fax codecs keep two arrays of runs of a row, four bytes a run.
constexpr std::uint64_t kFaxRunBytesPerPixel = 8;

// libtiff's RGBA pixels carry their alpha premultiplied: laid over white,
// each channel gains the paper that shows through.
std::uint8_t overWhite(std::uint32_t pixel) {
    const unsigned grey = luminance(TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel));
    return static_cast<std::uint8_t>(std::min(kOpaque, grey + kOpaque - TIFFGetA(pixel)));
}

bool isFaxCompression(std::uint16_t compression) {
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
           compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

bool isUsable(float resolution) { return std::isfinite(resolution) && resolution > 0; }

constexpr std::uint64_t kBitsPerByte = 8;
// The widest stretch of paper a fax code can stand for in one bit, so wide
// that no real page comes near it.
constexpr std::uint64_t kFaxPixelsPerBit = 65536;

}  // namespace

TiffReader::TiffReader(std::FILE* stream, std::string name, std::uint32_t page,
                       std::uint32_t columnLimit)
    : PictureReader(columnLimit), stream_(stream), name_(std::move(name)) {
    tiff_ = openTiffOver(stream, name_, "r", error_, kReadMemoryLimit);
    if (tiff_ == nullptr) {
        fail("damaged TIFF picture");
    }
    if (page > 1 && TIFFSetDirectory(tiff_.get(), static_cast<tdir_t>(page - 1)) == 0) {
        throw ToolFailure(name_, "has no page " + std::to_string(page));
    }
    page_ = page;
    beginPage();
}

TiffReader::~TiffReader() { endPage(); }

std::string TiffReader::subject() const {
    return page_ > 1 ? name_ + ", page " + std::to_string(page_) : name_;
}

void TiffReader::fail(const std::string& reason) const {
    failReading(stream_, subject(), reason + (error_.empty() ? "" : " (" + error_ + ")"));
}

void TiffReader::beginPage() {
    TIFF* const tiff = tiff_.get();
    width_ = 0;
    height_ = 0;
    nextRow_ = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width_);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height_);
    float across = 0;
    float down = 0;
    resolution_.reset();
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &across) != 0 &&
        TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &down) != 0 && isUsable(across) && isUsable(down)) {
        resolution_ = PictureResolution{across, down};
    }
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (isFaxCompression(compression)) {
        checkFaxCoding();
    }
    samples_ = TiffSamples::of(tiff);
    if (!samples_) {
        beginRgba();
        return;
    }
    const std::uint64_t rowBytes = TIFFScanlineSize64(tiff);
    const std::uint64_t runs = isFaxCompression(compression) ? kFaxRunBytesPerPixel * width_ : 0;
    checkReadMemory(subject(), width_, height_,
                    kStoredRowCopies * rowBytes + runs + keptOf(width_));
    stored_.assign(rowBytes, 0);
}

// libtiff's fax decoders give rows of paper once a strip's data are
// spent, as many as the strip has rows, and a row of any width can be
// coded in a bit: a strip that holds fewer bits than a bit a row, and one
// for each kFaxPixelsPerBit of its width, is cut short, and reading it
// would take time out of all proportion to the file.
void TiffReader::checkFaxCoding() {
    TIFF* const tiff = tiff_.get();
    const bool tiled = TIFFIsTiled(tiff) != 0;
    std::uint32_t unitRows = 0;
    std::uint32_t unitWidth = width_;
    TIFFGetFieldDefaulted(tiff, tiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, &unitRows);
    if (tiled) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &unitWidth);
    }
    const std::uint64_t bitsPerRow = std::max<std::uint64_t>(
        1, (std::uint64_t{unitWidth} + kFaxPixelsPerBit - 1) / kFaxPixelsPerBit);
    const std::uint32_t units = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t unit = 0; unit < units; ++unit) {
        const std::uint64_t first = std::uint64_t{unit} * unitRows;
        const std::uint64_t rows =
            tiled ? unitRows
                  : std::min<std::uint64_t>(unitRows,
                                            height_ - std::min<std::uint64_t>(first, height_));
        if (rows * bitsPerRow > kBitsPerByte * TIFFGetStrileByteCount(tiff, unit)) {
            fail("picture data end early");
        }
    }
}

void TiffReader::beginRgba() {
    TIFF* const tiff = tiff_.get();
    std::array<char, 1024> reason{};
    if (TIFFRGBAImageOK(tiff, reason.data()) == 0) {
        fail(std::string("unreadable TIFF picture: ") + reason.data());
    }
    // libtiff decodes a strip or a tile whole, beside what it read of the
    // file, and the band holds whole strips or tiles where it can.
    std::uint32_t unitRows = 0;
    std::uint64_t unitBytes = 0;
    if (TIFFIsTiled(tiff) != 0) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unitRows);
        unitBytes = TIFFTileSize64(tiff);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unitRows);
        unitBytes = TIFFStripSize64(tiff);
    }
    const std::uint32_t kept = keptOf(width_);
    const std::uint64_t rowBytes = std::max<std::uint64_t>(1, kept) * kRgbaPixelBytes;
    bandCapacity_ = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(
        std::min<std::uint64_t>(unitRows, kRgbaBandLimit / rowBytes), 1, std::max(height_, 1U)));
    checkReadMemory(subject(), width_, height_, 2 * unitBytes + rowBytes * bandCapacity_ + kept);
    if (TIFFRGBAImageBegin(&image_, tiff, 0, reason.data()) == 0) {
        fail(std::string("unreadable TIFF picture: ") + reason.data());
    }
    imageBegun_ = true;
    image_.req_orientation = ORIENTATION_TOPLEFT;
    band_.assign(std::size_t{kept} * bandCapacity_, 0);
    bandTop_ = 0;
    bandRows_ = 0;
}

void TiffReader::endPage() {
    if (imageBegun_) {
        TIFFRGBAImageEnd(&image_);
        imageBegun_ = false;
    }
    band_ = {};
    stored_ = {};
}

bool TiffReader::nextPage() {
    if (TIFFLastDirectory(tiff_.get()) != 0) {
        return false;
    }
    endPage();
    ++page_;
    if (TIFFReadDirectory(tiff_.get()) == 0) {
        fail("damaged TIFF picture");
    }
    beginPage();
    return true;
}

void TiffReader::readRow(std::uint8_t* greys) {
    if (nextRow_ == height_) {
        fail("picture data end early");
    }
    if (samples_) {
        readStoredRow(greys);
    } else {
        readRgbaRow(greys);
    }
    ++nextRow_;
}

void TiffReader::readStoredRow(std::uint8_t* greys) {
    if (TIFFReadScanline(tiff_.get(), stored_.data(), nextRow_, 0) < 0) {
        fail("damaged TIFF picture data");
    }
    samples_->toGreys(stored_.data(), columns(), greys);
}

void TiffReader::readRgbaRow(std::uint8_t* greys) {
    const std::uint32_t count = columns();
    if (count == 0) {
        return;
    }
    if (nextRow_ >= bandTop_ + bandRows_) {
        bandTop_ = nextRow_;
        bandRows_ = std::min(bandCapacity_, height_ - bandTop_);
        image_.row_offset = static_cast<int>(bandTop_);
        image_.col_offset = 0;
        if (TIFFRGBAImageGet(&image_, band_.data(), count, bandRows_) == 0) {
            fail("damaged TIFF picture data");
        }
    }
    const std::uint32_t* const pixels =
        band_.data() + static_cast<std::size_t>(nextRow_ - bandTop_) * count;
    for (std::uint32_t x = 0; x < count; ++x) {
        greys[x] = overWhite(pixels[x]);
    }
}

}  // namespace vyne::tools
