#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/bitmap.h"
#include "tools/drawn_back.h"
#include "tools/encode/error_diffusion.h"
#include "tools/encode/fit_scaler.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kScreenRows = 192;

// A picture of blocks of bx x by pixels, each all ink or all paper.
Bitmap blocks(int width, int height, int bx, int by) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.set(x, y, ((x / bx) * 3 + (y / by) * 5) % 7 < 3);
        }
    }
    return picture;
}

// The picture scaled by whole steps: output pixel (x, y) is input pixel
// (x * across, y * down), across and down as fractions num / den.
Bitmap sampled(const Bitmap& in, int width, int height, int acrossNum, int acrossDen, int downNum,
               int downDen) {
    Bitmap out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.set(x, y, in.ink(x * acrossNum / acrossDen, y * downNum / downDen));
        }
    }
    return out;
}

std::vector<std::uint8_t> greysOf(const Bitmap& picture) {
    std::vector<std::uint8_t> greys(picture.pixels.size());
    for (std::size_t i = 0; i < greys.size(); ++i) {
        greys[i] = picture.pixels[i] != 0 ? 0 : 255;
    }
    return greys;
}

// An 8-bit grey PNG with a pHYs chunk of the given pixels a metre.
void savePngWithDensity(const std::filesystem::path& path, int width, int height,
                        const std::vector<std::uint8_t>& greys, png_uint_32 across,
                        png_uint_32 down) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, across, down, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, greys.data() + static_cast<std::size_t>(y) * width);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// One-bit pages at the given resolutions, white as 0.
void saveTiffPages(const std::filesystem::path& path, const std::vector<Bitmap>& pages,
                   const std::vector<std::pair<float, float>>& resolutions) {
    TIFF* const tiff = TIFFOpen(path.c_str(), "w");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Bitmap& page = pages[i];
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(page.width));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(page.height));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, resolutions[i].first);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, resolutions[i].second);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        for (int y = 0; y < page.height; ++y) {
            std::vector<std::uint8_t> row((static_cast<std::size_t>(page.width) + 7) / 8, 0);
            for (int x = 0; x < page.width; ++x) {
                if (page.ink(x, y)) {
                    row[static_cast<std::size_t>(x / 8)] |= packedMask(x);
                }
            }
            TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
        }
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

Bitmap fitAndRenderBack(const TempDirectory& directory, const std::string& name) {
    const ToolRun run = runProgram(VYNE_ENCODE, {"--fit", name, "out.dat"}, directory.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ToolRun back = runProgram(VYNE_RENDER, {"out.dat", "back.pbm"}, directory.path());
    EXPECT_EQ(back.status, 0) << back.err;
    return loadRawPbm(directory.path() / "back.pbm");
}

struct ScaleCase {
    const char* name;
    std::function<void(const TempDirectory&)> write;
    Bitmap expected;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class EncodeFit : public ::testing::TestWithParam<ScaleCase> {};

// Pictures of blocks that the scaling maps onto whole pixels, so that
// each new pixel is all ink or all paper: the picture fills 640 columns,
// and its height follows from its shape, pixels on the page being twice
// as tall as wide.
TEST_P(EncodeFit, ScalesToThePageWidthAtThePixelShape) {
    const ScaleCase& c = GetParam();
    TempDirectory directory;
    c.write(directory);
    EXPECT_EQ(fitAndRenderBack(directory, "in"), drawnBack(c.expected));
}

const Bitmap kHalfWidth = blocks(320, 96, 1, 1);
const Bitmap kFaxShaped = blocks(640, 200, 1, 1);
const Bitmap kSquareRowPairs = blocks(640, 200, 1, 2);
const Bitmap kWideRowQuads = blocks(640, 400, 1, 4);
const Bitmap kDoubleWidth = blocks(1280, 192, 2, 4);

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeFit,
    ::testing::Values(
        // Square pixels, half as wide as the page: twice across, once down.
        ScaleCase{"NarrowSquarePixelsAreWidened",
                  [](const TempDirectory& d) { d.write("in", kHalfWidth.rawPbm()); },
                  sampled(kHalfWidth, 640, 96, 1, 2, 1, 1)},
        // Twice as tall as wide already, at 200 x 100 dpi: as it is.
        ScaleCase{"FaxShapedPixelsStayAsTheyAre",
                  [](const TempDirectory& d) {
                      saveTiffPages(d.path() / "in", {kFaxShaped}, {{200.0F, 100.0F}});
                  },
                  kFaxShaped},
        // Square at 100 dpi: two rows become one.
        ScaleCase{"SquarePixelsOfTheTiffResolutionHalveTheRows",
                  [](const TempDirectory& d) {
                      saveTiffPages(d.path() / "in", {kSquareRowPairs}, {{100.0F, 100.0F}});
                  },
                  sampled(kSquareRowPairs, 640, 100, 1, 1, 2, 1)},
        // pHYs of 100 across and 200 down a metre: pixels twice as wide as
        // tall, four rows become one.
        ScaleCase{"WidePixelsOfThePngDensityQuarterTheRows",
                  [](const TempDirectory& d) {
                      savePngWithDensity(d.path() / "in", 640, 400, greysOf(kWideRowQuads), 100,
                                         200);
                  },
                  sampled(kWideRowQuads, 640, 100, 1, 1, 4, 1)},
        // Square pixels twice as wide as the page: two columns and four
        // rows become one pixel.
        ScaleCase{"WideSquarePixelsAreNarrowed",
                  [](const TempDirectory& d) { d.write("in", kDoubleWidth.rawPbm()); },
                  sampled(kDoubleWidth, 640, 48, 2, 1, 4, 1)}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Each page of a TIFF is fitted on its own, and they stand one below the
// other.
TEST(EncodeFitPages, EachPageIsFittedOnItsOwn) {
    TempDirectory directory;
    const Bitmap second = blocks(320, 100, 1, 1);
    saveTiffPages(directory.path() / "in", {kFaxShaped, second},
                  {{200.0F, 100.0F}, {72.0F, 72.0F}});
    Bitmap expected(kWidth, 300);
    const Bitmap widened = sampled(second, 640, 100, 1, 2, 1, 1);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            expected.set(x, y, y < 200 ? kFaxShaped.ink(x, y) : widened.ink(x, y - 200));
        }
    }
    EXPECT_EQ(fitAndRenderBack(directory, "in"), drawnBack(expected));
}

// Ink in a screen of the fit of a picture, in a box of columns and rows,
// column 0 (the selector columns) left out.
struct InkCount {
    int ink = 0;
    int pixels = 0;
};
InkCount inkIn(const Bitmap& drawn, int left, int top, int right, int bottom) {
    InkCount count;
    for (int y = top; y < bottom; ++y) {
        for (int x = std::max(left, 1); x < right; ++x) {
            count.ink += drawn.ink(x, y) ? 1 : 0;
            ++count.pixels;
        }
    }
    return count;
}

// A page of A4 scanned at 200 dpi, 1654 x 2339 pixels: a black square of
// two inches from (1, 1) inch and a light grey box, lighter than middle
// grey, from (4, 6) to (7, 10) inches. Across, a new column is 1654 / 640
// = 2.584 pixels; down, 453 rows (640 * 2339 / 1654 / 2 = 452.5, rounded),
// each 2339 / 453 = 5.163 pixels.
TEST(EncodeFitGreys, AScannedPageFitsThePageAndKeepsItsGreys) {
    constexpr int kPageWidth = 1654;
    constexpr int kPageHeight = 2339;
    constexpr std::uint8_t kLightGrey = 160;
    std::vector<std::uint8_t> greys(static_cast<std::size_t>(kPageWidth) * kPageHeight, 255);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            std::uint8_t& grey = greys[static_cast<std::size_t>(y) * kPageWidth + x];
            if (x >= 200 && x < 600 && y >= 200 && y < 600) {
                grey = 0;
            } else if (x >= 800 && x < 1400 && y >= 1200 && y < 2000) {
                grey = kLightGrey;
            }
        }
    }
    TempDirectory directory;
    // 200 dpi is 7874 pixels a metre.
    savePngWithDensity(directory.path() / "a4.png", kPageWidth, kPageHeight, greys, 7874, 7874);
    const Bitmap drawn = fitAndRenderBack(directory, "a4.png");
    // 453 rows: 76 bands, three screens.
    ASSERT_EQ(drawn.height, 3 * kScreenRows);

    // The columns and rows wholly in the square: 200 / 2.584 = 77.4 to
    // 600 / 2.584 = 232.2, 200 / 5.163 = 38.7 to 600 / 5.163 = 116.2.
    const InkCount square = inkIn(drawn, 78, 39, 232, 116);
    EXPECT_EQ(square.ink, square.pixels);
    // In the grey box, 309.6 to 541.8 and 232.4 to 387.4, leaving two pixels
    // of its edge: ink as often as the grey is dark, 1 - 160 / 255.
    const InkCount grey = inkIn(drawn, 312, 235, 540, 385);
    EXPECT_NEAR(static_cast<double>(grey.ink) / grey.pixels, 1.0 - kLightGrey / 255.0, 0.02);
    // No ink anywhere else, nor below the 453 rows.
    const InkCount all = inkIn(drawn, 0, 0, kWidth, drawn.height);
    const InkCount squareBox = inkIn(drawn, 77, 38, 233, 117);
    const InkCount greyBox = inkIn(drawn, 309, 232, 542, 388);
    EXPECT_EQ(all.ink, squareBox.ink + greyBox.ink);
    EXPECT_EQ(inkIn(drawn, 0, 453, kWidth, drawn.height).ink, 0);

    // Without --fit the grey is paper, and the page is cut at 640.
    const ToolRun cut = runProgram(VYNE_ENCODE, {"a4.png", "cut.dat"}, directory.path());
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.err,
              "vyne-encode: warning: 'a4.png': 1654 pixels wide; cut at the page edge, 640\n");
}

TEST(EncodeFitGreys, APageThatWouldFitAsTooManyRowsIsRefused) {
    TempDirectory directory;
    directory.write("tall.pbm", "P4 1 2000000\n");
    const ToolRun run = runProgram(VYNE_ENCODE, {"--fit", "tall.pbm", "out.dat"}, directory.path());
    EXPECT_EQ(run.status, 1);
    // 640 * 2,000,000 / 1 / 2 rows.
    EXPECT_EQ(run.err,
              "vyne-encode: 'tall.pbm': a picture of 1 x 2000000 pixels fits the page as "
              "640000000 rows, more than 1048576\n");
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "out.dat"));
}

}  // namespace
}  // namespace vyne::testing

namespace vyne::tools {
namespace {

TEST(FitScaler, RowsFollowFromTheShape) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::optional<PictureResolution> resolution;
        std::uint64_t rows;
    };
    for (const Case& c : {
             // 640 * 2339 / 1654 / 2 = 452.5
             Case{1654, 2339, std::nullopt, 453},
             Case{640, 200, PictureResolution{200, 100}, 200},
             Case{640, 200, PictureResolution{100, 100}, 100},
             Case{640, 400, PictureResolution{100, 200}, 100},
             Case{320, 5, std::nullopt, 5},
             // Far narrower than tall: a row at the least.
             Case{100000, 1, std::nullopt, 1},
             Case{0, 10, std::nullopt, 0},
             Case{10, 0, std::nullopt, 0},
         }) {
        EXPECT_EQ(FitScaler::rowsFor(c.width, c.height, c.resolution, 640), c.rows)
            << c.width << " x " << c.height;
    }
}

std::vector<bool> inkOf(const std::uint8_t* packed, int count) {
    std::vector<bool> ink;
    for (int x = 0; x < count; ++x) {
        ink.push_back(testing::packedPixel(packed, x));
    }
    return ink;
}

// Middle grey is paper; it leaves the next pixel 128 - 127 * 7 / 16 =
// 72.4, ink, which passes 72.4 * 7 / 16 on: 159.7, paper; then 86.3, ink;
// 165.8, paper; 89.0, ink; 166.9, paper; 89.5, ink.
TEST(ErrorDiffusion, MiddleGreyAlternatesAlongTheFirstRow) {
    ErrorDiffusion diffusion(8);
    std::vector<std::uint8_t> packed(1);
    diffusion.toInk(std::vector<double>(8, 128.0), packed.data());
    EXPECT_EQ(inkOf(packed.data(), 8),
              (std::vector<bool>{false, true, false, true, false, true, false, true}));
}

TEST(ErrorDiffusion, EachGreyKeepsItsShareOfInk) {
    for (const double grey : {32.0, 96.0, 192.0, 224.0}) {
        ErrorDiffusion diffusion(640);
        std::vector<std::uint8_t> packed(80);
        int ink = 0;
        for (int y = 0; y < 192; ++y) {
            diffusion.toInk(std::vector<double>(640, grey), packed.data());
            for (const bool pixel : inkOf(packed.data(), 640)) {
                ink += pixel ? 1 : 0;
            }
        }
        EXPECT_NEAR(ink / (640.0 * 192.0), 1.0 - grey / 255.0, 0.005) << grey;
    }
}

// No error passed on from black or white makes black paper or white ink.
TEST(ErrorDiffusion, BlackAndWhiteStayAsTheyAre) {
    ErrorDiffusion diffusion(40);
    std::vector<std::uint8_t> packed(5);
    for (int y = 0; y < 30; ++y) {
        std::vector<double> row(40);
        std::vector<bool> expected(40);
        for (int x = 0; x < 40; ++x) {
            expected[x] = (x * x + y * 3) % 5 < 2;
            row[x] = expected[x] ? 0.0 : 255.0;
        }
        diffusion.toInk(row, packed.data());
        EXPECT_EQ(inkOf(packed.data(), 40), expected) << y;
    }
}

}  // namespace
}  // namespace vyne::tools
