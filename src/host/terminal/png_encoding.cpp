#include "host/terminal/png_encoding.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <new>

namespace vyne::host {

namespace {

constexpr int kTwoColourDepth = 1;
constexpr int kGreyDepth = 8;
constexpr int kWhite = 255;

// No exception may pass through libpng's C frames: a failure to grow the
// buffer goes back to the setjmp as libpng's own errors do.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp /*png*/) {}

// libpng reports a failure by jumping back to the setjmp, so nothing in
// here may own anything but the two libpng structures.
bool writePng(ScaledRect& drawing, std::vector<std::uint8_t>& out, std::uint8_t* rowBuffer) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(drawing.width()),
                 static_cast<png_uint_32>(drawing.height()),
                 drawing.hasGreys() ? kGreyDepth : kTwoColourDepth, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    // Two-colour rows gain nothing from prediction; repeated rows are found
    // by deflate itself.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < drawing.height(); ++y) {
        if (drawing.hasGreys()) {
            const std::uint8_t* levels = drawing.row(y);
            for (int x = 0; x < drawing.width(); ++x) {
                // Rounded as the sixel colour registers are (25 % is 64).
                rowBuffer[x] =
                    static_cast<std::uint8_t>((levels[x] * kWhite + kFullInk / 2) / kFullInk);
            }
        } else {
            drawing.packRow(y, rowBuffer);
        }
        png_write_row(png, rowBuffer);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(ScaledRect& drawing) {
    std::vector<std::uint8_t> out;
    if (drawing.empty()) {
        return out;
    }
    std::vector<std::uint8_t> rowBuffer(
        static_cast<std::size_t>(drawing.hasGreys() ? drawing.width() : (drawing.width() + 7) / 8));
    if (!writePng(drawing, out, rowBuffer.data())) {
        out.clear();
    }
    return out;
}

}  // namespace vyne::host
