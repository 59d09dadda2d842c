#include "tools/samples/picture_canvas.h"

#include <array>
#include <cstdlib>

#include "model/font8x8.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

namespace {

constexpr int kDitherSize = 8;

// The 8 x 8 Bayer matrix: thresholds 0 to 63.
constexpr std::array<std::array<int, kDitherSize>, kDitherSize> kBayer{{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

}  // namespace

PictureCanvas::PictureCanvas(int width, int height)
    : width_(width),
      height_(height),
      bytesPerRow_(static_cast<int>(bytesPerRow(static_cast<std::uint32_t>(width)))),
      bits_(static_cast<std::size_t>(bytesPerRow_) * static_cast<std::size_t>(height)) {}

bool PictureCanvas::ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    return (bits_[rowOffset(y) + static_cast<std::size_t>(x / 8)] & (0x80U >> (x % 8))) != 0;
}

void PictureCanvas::set(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    bits_[rowOffset(y) + static_cast<std::size_t>(x / 8)] |=
        static_cast<std::uint8_t>(0x80U >> (x % 8));
}

void PictureCanvas::fill(int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            set(column, row);
        }
    }
}

void PictureCanvas::frame(int x, int y, int width, int height, int thickness) {
    fill(x, y, width, thickness);
    fill(x, y + height - thickness, width, thickness);
    fill(x, y, thickness, height);
    fill(x + width - thickness, y, thickness, height);
}

// Bresenham's line, both ends included.
void PictureCanvas::line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set(x0, y0);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

void PictureCanvas::text(int x, int y, std::string_view text, int scale) {
    for (const char character : text) {
        const Glyph& glyph = glyphFor(static_cast<std::uint8_t>(character));
        for (int row = 0; row < kGlyphSize; ++row) {
            for (int column = 0; column < kGlyphSize; ++column) {
                if ((glyph[static_cast<std::size_t>(row)] & (0x80U >> column)) != 0) {
                    fill(x + column * scale, y + row * scale, scale, scale);
                }
            }
        }
        x += kGlyphSize * scale;
    }
}

void PictureCanvas::dither(int x, int y, int level) {
    if (x < 0 || y < 0) {
        return;
    }
    if (level > kBayer[static_cast<std::size_t>(y % kDitherSize)]
                      [static_cast<std::size_t>(x % kDitherSize)]) {
        set(x, y);
    }
}

}  // namespace vyne::tools
