#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/bitmap.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

// A picture with strokes, a dither and a blank stretch, wider than a byte
// boundary and not a whole number of bands high.
Bitmap drawn(int width, int height, int seed) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool stroke = (x + seed) % 9 < 2 || y % 7 == seed % 7;
            const bool dither = x > width / 2 && (x + y) % 2 == 0;
            picture.set(x, y, (stroke || dither) && !(y > 10 && y < 14));
        }
    }
    return picture;
}

enum class PageKind { BilevelMinIsBlack, GreyLzw, RgbaTiled };

void setCommonTags(TIFF* tiff, const Bitmap& picture) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(picture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(picture.height));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
}

// Writes a page of the picture in the given kind: one bit with 1 as white
// in PackBits, 8-bit grey in LZW strips of five rows, or RGBA tiles whose
// ink is opaque dark blue and whose paper is transparent black.
void writePage(TIFF* tiff, const Bitmap& picture, PageKind kind) {
    setCommonTags(tiff, picture);
    const auto width = static_cast<std::size_t>(picture.width);
    switch (kind) {
        case PageKind::BilevelMinIsBlack: {
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
            for (int y = 0; y < picture.height; ++y) {
                std::vector<std::uint8_t> row((width + 7) / 8, 0);
                for (int x = 0; x < picture.width; ++x) {
                    if (!picture.ink(x, y)) {
                        row[static_cast<std::size_t>(x / 8)] |= packedMask(x);
                    }
                }
                TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
            }
            break;
        }
        case PageKind::GreyLzw: {
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 5);
            for (int y = 0; y < picture.height; ++y) {
                std::vector<std::uint8_t> row(width);
                for (int x = 0; x < picture.width; ++x) {
                    row[static_cast<std::size_t>(x)] = picture.ink(x, y) ? 40 : 200;
                }
                TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
            }
            break;
        }
        case PageKind::RgbaTiled: {
            constexpr std::uint32_t kTile = 16;
            const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_DEFLATE);
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
            std::vector<std::uint8_t> tile(kTile * kTile * 4);
            for (std::uint32_t top = 0; top < static_cast<std::uint32_t>(picture.height);
                 top += kTile) {
                for (std::uint32_t left = 0; left < static_cast<std::uint32_t>(picture.width);
                     left += kTile) {
                    std::fill(tile.begin(), tile.end(), 0);
                    for (std::uint32_t y = 0; y < kTile; ++y) {
                        for (std::uint32_t x = 0; x < kTile; ++x) {
                            const int px = static_cast<int>(left + x);
                            const int py = static_cast<int>(top + y);
                            if (px < picture.width && py < picture.height && picture.ink(px, py)) {
                                std::uint8_t* const pixel = &tile[(y * kTile + x) * 4];
                                pixel[0] = 10;
                                pixel[1] = 20;
                                pixel[2] = 120;
                                pixel[3] = 255;
                            }
                        }
                    }
                    TIFFWriteTile(tiff, tile.data(), left, top, 0, 0);
                }
            }
            break;
        }
    }
    TIFFWriteDirectory(tiff);
}

// Page n of the TIFF encodes to the same data as the picture given as PBM,
// from a file and from a pipe; all pages to the pictures one below the
// other.
TEST(EncodeTiff, EveryPageEncodesAsItsPicture) {
    TempDirectory directory;
    const std::vector<Bitmap> pictures{drawn(45, 20, 0), drawn(30, 13, 3), drawn(40, 25, 5)};
    {
        TIFF* const tiff = TIFFOpen((directory.path() / "in.tif").c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        writePage(tiff, pictures[0], PageKind::BilevelMinIsBlack);
        writePage(tiff, pictures[1], PageKind::GreyLzw);
        writePage(tiff, pictures[2], PageKind::RgbaTiled);
        TIFFClose(tiff);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string page = std::to_string(i + 1);
        SCOPED_TRACE("page " + page);
        directory.write("in.pbm", pictures[i].rawPbm());
        ASSERT_EQ(runProgram(VYNE_ENCODE, {"in.pbm", "expected.dat"}, directory.path()).status, 0);
        const std::string expected = readWhole(directory.path() / "expected.dat");
        const ToolRun file =
            runProgram(VYNE_ENCODE, {"--page", page, "in.tif", "out.dat"}, directory.path());
        ASSERT_EQ(file.status, 0) << file.err;
        EXPECT_EQ(readWhole(directory.path() / "out.dat"), expected);
        const ToolRun piped = runProgram(
            "/bin/bash", {"-c", "cat in.tif | \"$0\" --page " + page + " - -", VYNE_ENCODE},
            directory.path());
        EXPECT_EQ(piped.out, expected) << piped.err;
    }
    // Without --page the pages stand one below the other.
    Bitmap stacked(45, 20 + 13 + 25);
    int top = 0;
    for (const Bitmap& picture : pictures) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                stacked.set(x, top + y, picture.ink(x, y));
            }
        }
        top += picture.height;
    }
    directory.write("in.pbm", stacked.rawPbm());
    ASSERT_EQ(runProgram(VYNE_ENCODE, {"in.pbm", "expected.dat"}, directory.path()).status, 0);
    const ToolRun all = runProgram(VYNE_ENCODE, {"in.tif", "all.dat"}, directory.path());
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(readWhole(directory.path() / "all.dat"),
              readWhole(directory.path() / "expected.dat"));
}

// A BigTIFF, as vyne-render writes past 4 GiB, in either byte order.
TEST(EncodeTiff, ReadsBigTiff) {
    TempDirectory directory;
    const std::vector<Bitmap> pictures{drawn(45, 20, 0), drawn(30, 13, 3)};
    for (const char* mode : {"w8l", "w8b"}) {
        SCOPED_TRACE(mode);
        {
            TIFF* const tiff = TIFFOpen((directory.path() / "big.tif").c_str(), mode);
            ASSERT_NE(tiff, nullptr);
            writePage(tiff, pictures[0], PageKind::BilevelMinIsBlack);
            writePage(tiff, pictures[1], PageKind::GreyLzw);
            TIFFClose(tiff);
        }
        const std::string start = readWhole(directory.path() / "big.tif").substr(0, 4);
        EXPECT_EQ(start, mode[2] == 'l' ? std::string("II+\0", 4) : std::string("MM\0+", 4));
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            directory.write("in.pbm", pictures[i].rawPbm());
            ASSERT_EQ(runProgram(VYNE_ENCODE, {"in.pbm", "expected.dat"}, directory.path()).status,
                      0);
            const ToolRun run =
                runProgram(VYNE_ENCODE, {"--page", std::to_string(i + 1), "big.tif", "out.dat"},
                           directory.path());
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(readWhole(directory.path() / "out.dat"),
                      readWhole(directory.path() / "expected.dat"));
        }
    }
}

// The render tool's own TIFF pages encode back to their screens.
TEST(EncodeTiff, ReadsTheGroup4PagesThatRenderWrites) {
    TempDirectory directory;
    const Bitmap picture = drawn(640, 192 * 2, 1);
    directory.write("in.pbm", picture.rawPbm());
    ASSERT_EQ(runProgram(VYNE_ENCODE, {"in.pbm", "in.dat"}, directory.path()).status, 0);
    ASSERT_EQ(runProgram(VYNE_RENDER, {"in.dat", "screens.tif"}, directory.path()).status, 0);
    ASSERT_EQ(runProgram(VYNE_RENDER, {"--pages", "in.dat", "s%d.pbm"}, directory.path()).status,
              0);
    for (const char* page : {"1", "2"}) {
        const ToolRun fromTiff =
            runProgram(VYNE_ENCODE, {"--page", page, "screens.tif", "t.dat"}, directory.path());
        ASSERT_EQ(fromTiff.status, 0) << fromTiff.err;
        const ToolRun fromPbm =
            runProgram(VYNE_ENCODE, {std::string("s") + page + ".pbm", "p.dat"}, directory.path());
        ASSERT_EQ(fromPbm.status, 0) << fromPbm.err;
        EXPECT_EQ(readWhole(directory.path() / "t.dat"), readWhole(directory.path() / "p.dat"))
            << page;
    }
}

// Fax data of three screens, the last one cut short: bands of changing
// width, some running past the page edge, every ninth blank, control
// sequences that change no band among them.
std::string threeScreensOfData() {
    std::string data = "o?0";
    for (int band = 1; band < 75; ++band) {
        data += "Kc0000";
        if (band % 9 == 4) {
            continue;
        }
        const int width = 50 + band * 37 % 700;
        for (int x = 0; x < width; ++x) {
            const char c = static_cast<char>('0' + (x * 7 + band) % 64);
            data += c == 'K' ? '\x8b' : c;
            if (x == band) {
                data += "Kx0000";
            }
        }
    }
    return data + "0\x1a";
}

// vyne-render X.DAT X.tif, then vyne-encode X.tif Y.DAT: Y.DAT shows the
// screens of X.DAT, every pixel.
TEST(EncodeTiff, TheTiffOfAFaxFileEncodesBackToItsScreens) {
    TempDirectory directory;
    directory.write("MADE.DAT", threeScreensOfData());
    for (const std::string name : {"MADE", "CHART", "LETTER", "HALFTONE", "THIN"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path source =
            name == "MADE" ? directory.path() / "MADE.DAT"
                           : std::filesystem::path(VYNE_SAMPLES_DIR) / (name + ".DAT");
        ASSERT_EQ(runProgram(VYNE_RENDER, {source.string(), "x.tif"}, directory.path()).status, 0);
        const ToolRun encoded = runProgram(VYNE_ENCODE, {"x.tif", "y.dat"}, directory.path());
        ASSERT_EQ(encoded.status, 0) << encoded.err;
        ASSERT_EQ(runProgram(VYNE_RENDER, {source.string(), "x.pbm"}, directory.path()).status, 0);
        ASSERT_EQ(runProgram(VYNE_RENDER, {"y.dat", "y.pbm"}, directory.path()).status, 0);
        const Bitmap screens = loadRawPbm(directory.path() / "x.pbm");
        EXPECT_EQ(loadRawPbm(directory.path() / "y.pbm"), screens);
        if (name == "MADE") {
            EXPECT_EQ(screens.height, 3 * 192);
        }
    }
}

TEST(EncodeTiff, MissingPagesAreReported) {
    TempDirectory directory;
    directory.write("in.pbm", drawn(8, 6, 0).rawPbm());
    {
        TIFF* const tiff = TIFFOpen((directory.path() / "in.tif").c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        writePage(tiff, drawn(8, 6, 0), PageKind::GreyLzw);
        TIFFClose(tiff);
    }
    directory.write("cut.tif", std::string("II*\0\x08\0\0\0\x05\0", 10));
    // Two pages, the directory of the second, written last, cut off.
    {
        TIFF* const tiff = TIFFOpen((directory.path() / "two.tif").c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        writePage(tiff, drawn(8, 6, 0), PageKind::GreyLzw);
        writePage(tiff, drawn(8, 6, 1), PageKind::GreyLzw);
        TIFFClose(tiff);
    }
    const std::string two = readWhole(directory.path() / "two.tif");
    directory.write("two.tif", two.substr(0, two.size() - 40));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    for (const Case& c : {
             Case{{"--page", "2", "in.tif", "o.dat"}, 1, "vyne-encode: 'in.tif': has no page 2\n"},
             Case{{"--page", "2", "in.pbm", "o.dat"}, 1, "vyne-encode: 'in.pbm': has no page 2\n"},
             Case{{"--page", "0", "in.tif", "o.dat"},
                  2,
                  "vyne-encode: --page: '0' is not a page number (see vyne-encode --help)\n"},
             Case{{"cut.tif", "o.dat"}, 1, "vyne-encode: 'cut.tif': damaged TIFF picture"},
             Case{{"two.tif", "o.dat"}, 1, "vyne-encode: 'two.tif', page 2: damaged TIFF picture"},
         }) {
        const ToolRun run = runProgram(VYNE_ENCODE, c.arguments, directory.path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
        EXPECT_FALSE(std::filesystem::exists(directory.path() / "o.dat"));
    }
}

}  // namespace
}  // namespace vyne::testing
