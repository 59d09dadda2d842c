#include "tools/read/png_reader.h"

#include <csetjmp>
#include <cstring>

#include "tools/common/tool_failure.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

namespace {

constexpr unsigned kMiddleGrey = 128;
constexpr unsigned kOpaque = 255;
constexpr std::size_t kGreyWithAlpha = 2;

// libpng reports its errors by a long jump back to the setjmp of the call
// that failed; these wrappers hold nothing that a jump could skip.
void recordError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Sets every colour type up to come as 8-bit grey, with alpha when the
// picture has any transparency.
bool readHeader(png_structp png, png_infop info, std::FILE* stream, std::size_t signatureRead,
                bool& interlaced) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, stream);
    png_set_sig_bytes(png, static_cast<int>(signatureRead));
    png_read_info(png, info);
    const png_byte colourType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) != 0) {
        png_set_rgb_to_gray_fixed(png, 1, -1, -1);
    }
    interlaced = png_set_interlace_handling(png) > 1;
    png_read_update_info(png, info);
    return true;
}

bool readOneRow(png_structp png, std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_row(png, row, nullptr);
    return true;
}

bool readWholeImage(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

bool isInk(unsigned grey, unsigned alpha) {
    const unsigned overWhite = (grey * alpha + kOpaque * (kOpaque - alpha)) / kOpaque;
    return overWhite < kMiddleGrey;
}

}  // namespace

PngReader::PngReader(std::FILE* stream, std::string name, std::size_t signatureRead)
    : name_(std::move(name)) {
    handles_.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error_, recordError, ignoreWarning);
    if (handles_.png != nullptr) {
        handles_.info = png_create_info_struct(handles_.png);
    }
    if (handles_.info == nullptr) {
        throw ToolFailure(name_, "out of memory");
    }
    if (!readHeader(handles_.png, handles_.info, stream, signatureRead, whole_)) {
        fail();
    }
    width_ = png_get_image_width(handles_.png, handles_.info);
    height_ = png_get_image_height(handles_.png, handles_.info);
    channels_ = png_get_channels(handles_.png, handles_.info);
    rowBytes_ = png_get_rowbytes(handles_.png, handles_.info);
    if (!whole_) {
        samples_.resize(rowBytes_);
        return;
    }
    samples_.resize(rowBytes_ * height_);
    std::vector<png_bytep> rows(height_);
    for (std::uint32_t y = 0; y < height_; ++y) {
        rows[y] = samples_.data() + rowBytes_ * y;
    }
    if (!readWholeImage(handles_.png, rows.data())) {
        fail();
    }
}

void PngReader::fail() const { throw ToolFailure(name_, "damaged PNG picture: " + error_); }

const std::uint8_t* PngReader::nextSamples() {
    if (whole_) {
        return samples_.data() + rowBytes_ * nextRow_++;
    }
    if (!readOneRow(handles_.png, samples_.data())) {
        fail();
    }
    return samples_.data();
}

void PngReader::readRow(std::uint8_t* row, std::uint32_t columns) {
    std::memset(row, 0, bytesPerRow(columns));
    const std::uint8_t* samples = nextSamples();
    for (std::uint32_t x = 0; x < columns; ++x) {
        const std::uint8_t* pixel = samples + x * channels_;
        const unsigned alpha = channels_ == kGreyWithAlpha ? pixel[1] : kOpaque;
        if (isInk(pixel[0], alpha)) {
            row[x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
        }
    }
}

}  // namespace vyne::tools
