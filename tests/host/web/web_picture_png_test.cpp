/*
 * Round-trip checks of the PNG that picturePng makes from a GraphicsPage. Each test sets pixels on
 * a page, encodes it and hands the bytes to decode, which drives libpng over them in memory and
 * fills a DecodedPng. The tests then compare that struct with what they drew: set pixels must come
 * back as 0 and clear ones as 1.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/web/picture_png.h"

namespace vyne::web {
namespace {

// The PNG read back by libpng, which checks every chunk's CRC and the
// zlib stream's checksum: its size, depth, colour type, resolution and
// rows, one byte a pixel.
struct DecodedPng {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    png_uint_32 xPerUnit = 0;
    png_uint_32 yPerUnit = 0;
    // No libpng unit is negative, so -1 left here means the resolution chunk was absent.
    int unit = -1;
    std::vector<std::vector<std::uint8_t>> rows;
};

// The read position libpng's callback advances; the bytes are borrowed and must outlive the
// decoding.
struct Reading {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// libpng expects exactly size bytes, so a short stream has to end in png_error, which does not
// return but jumps to the setjmp in decode.
void readFromMemory(png_structp png, png_bytep out, png_size_t size) {
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    if (reading->at + size > reading->bytes->size()) {
        png_error(png, "past the end");
    }
    std::memcpy(out, reading->bytes->data() + reading->at, size);
    reading->at += size;
}

bool decode(const std::vector<std::uint8_t>& bytes, DecodedPng& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reading reading{&bytes};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reading, readFromMemory);
    png_read_info(png, info);
    png_get_IHDR(png, info, &out.width, &out.height, &out.depth, &out.colour, nullptr, nullptr,
                 nullptr);
    png_get_pHYs(png, info, &out.xPerUnit, &out.yPerUnit, &out.unit);
    // Spreads the eight pixels of each packed byte over eight bytes without scaling them, so a row
    // needs width bytes and holds 0 or 1.
    png_set_packing(png);
    out.rows.assign(out.height, std::vector<std::uint8_t>(out.width));
    for (auto& row : out.rows) {
        png_read_row(png, row.data(), nullptr);
    }
    // Reads on to the closing chunk, so damage after the last row fails too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

TEST(PicturePngTest, IsTheScreensPictureBlackOnWhiteWithTheFaxResolution) {
    GraphicsPage page;
    page.setPixel(0, 0);
    page.setPixel(639, 191);
    page.setPixel(5, 100);
    // The prompt line's rows are no part of the picture.
    page.setPixel(3, 192);
    page.setPixel(3, 199);
    DecodedPng png;
    ASSERT_TRUE(decode(picturePng(page), png));
    EXPECT_EQ(png.width, 640U);
    EXPECT_EQ(png.height, 192U);
    EXPECT_EQ(png.depth, 1);
    EXPECT_EQ(png.colour, PNG_COLOR_TYPE_GRAY);
    // 204 and 98 dots per inch, as dots per metre: 204 / 0.0254 = 8031.5,
    // 98 / 0.0254 = 3858.3.
    EXPECT_EQ(png.unit, PNG_RESOLUTION_METER);
    // More exactly 8031.496 and 3858.268, so rounding and cutting off agree.
    EXPECT_EQ(png.xPerUnit, 8031U);
    EXPECT_EQ(png.yPerUnit, 3858U);
    int black = 0;
    for (const auto& row : png.rows) {
        for (const std::uint8_t pixel : row) {
            black += pixel == 0 ? 1 : 0;
        }
    }
    // Five pixels were set, two of them below row 191.
    EXPECT_EQ(black, 3);
    EXPECT_EQ(png.rows[0][0], 0);
    EXPECT_EQ(png.rows[191][639], 0);
    EXPECT_EQ(png.rows[100][5], 0);
    EXPECT_EQ(png.rows[100][6], 1);
}

TEST(PicturePngTest, AFullPageIsAllBlack) {
    GraphicsPage page;
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        std::memset(page.row(y), 0xFF, GraphicsPage::kBytesPerRow);
    }
    DecodedPng png;
    ASSERT_TRUE(decode(picturePng(page), png));
    for (const auto& row : png.rows) {
        EXPECT_EQ(std::count(row.begin(), row.end(), 0), 640);
    }
}

}  // namespace
}  // namespace vyne::web
