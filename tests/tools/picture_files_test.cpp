#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/bitmap.h"
#include "tools/common/tool_failure.h"
#include "tools/output/output_file.h"
#include "tools/read/picture_file.h"
#include "tools/tool_process.h"
#include "tools/write/pbm_writer.h"
#include "tools/write/png_writer.h"

namespace vyne::tools {
namespace {

using testing::Bitmap;
using testing::entriesOf;
using testing::packedPixel;
using testing::readWhole;
using testing::TempDirectory;

// Rows of a 10 x 2 picture: the first and last pixel of row 0, all of row 1.
const std::vector<std::vector<std::uint8_t>> kRows = {{0x80, 0x40}, {0xFF, 0xC0}};

Bitmap tenByTwo() {
    Bitmap picture(10, 2);
    picture.set(0, 0);
    picture.set(9, 0);
    for (int x = 0; x < 10; ++x) {
        picture.set(x, 1);
    }
    return picture;
}

TEST(PbmWriter, WritesRawPbm) {
    TempDirectory directory;
    const std::string name = (directory.path() / "a.pbm").string();
    {
        OutputFile file(name);
        PbmWriter writer(file, 10, 2);
        for (const auto& row : kRows) {
            writer.writeRow(row.data());
        }
        writer.finish();
        file.commit();
    }
    EXPECT_EQ(readWhole(name), std::string("P4\n10 2\n\x80\x40\xff\xc0", 12));
}

// The header chunk, then pHYs: the fax's 204 x 98 dots per inch as 8031 x
// 3858 pixels a metre (204 / 0.0254 = 8031.5, 98 / 0.0254 = 3858.3), unit
// 1, the metre; viewers show the pixels about twice as tall as wide.
TEST(PngWriter, WritesOneBitGreyThatReadsBackAsThePicture) {
    TempDirectory directory;
    const std::string name = (directory.path() / "a.png").string();
    {
        OutputFile file(name);
        PngWriter writer(file, 10, 2);
        for (const auto& row : kRows) {
            writer.writeRow(row.data());
        }
        writer.finish();
        file.commit();
    }
    const std::string bytes = readWhole(name);
    // The header chunk: bit depth 1, colour type 0 (grey).
    ASSERT_GT(bytes.size(), 26U);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bytes[24], 1);
    EXPECT_EQ(bytes[25], 0);
    // Length, type, data and CRC-32 of type and data.
    EXPECT_EQ(bytes.substr(33, 21),
              std::string("\0\0\0\x09pHYs\0\0\x1f\x5f\0\0\x0f\x12\x01\xf5\x83\x77\x4f", 21));
    EXPECT_EQ(testing::loadPng(name), tenByTwo());
}

TEST(OutputFile, AppearsOnlyWhenCommitted) {
    TempDirectory directory;
    const std::string name = (directory.path() / "out.pbm").string();
    directory.write("out.pbm", "old");
    {
        OutputFile file(name);
        file.write("new", 3);
        EXPECT_EQ(readWhole(name), "old");
        EXPECT_EQ(entriesOf(directory.path()).size(), 2U);  // and the temporary file
        file.commit();
    }
    EXPECT_EQ(readWhole(name), "new");
    EXPECT_EQ(entriesOf(directory.path()), std::vector<std::string>{"out.pbm"});
    {
        OutputFile file(name);
        file.write("abandoned", 9);
    }
    EXPECT_EQ(readWhole(name), "new");
    EXPECT_EQ(entriesOf(directory.path()), std::vector<std::string>{"out.pbm"});
}

// Reads every row of the picture in a file, keeping up to columns pixels;
// greys darker than middle grey are ink.
Bitmap readPicture(const std::string& name, int columns = -1) {
    PictureFile file(name, std::nullopt,
                     columns < 0 ? PictureFile::kWholeRows : static_cast<std::uint32_t>(columns));
    PictureReader& reader = file.reader();
    const std::uint32_t kept = reader.columns();
    Bitmap picture(static_cast<int>(kept), static_cast<int>(reader.height()));
    std::vector<std::uint8_t> greys(kept + 1, 0xAA);
    for (int y = 0; y < picture.height; ++y) {
        reader.readRow(greys.data());
        for (int x = 0; x < picture.width; ++x) {
            picture.set(x, y, greys[static_cast<std::size_t>(x)] < 128);
        }
        EXPECT_EQ(greys[kept], 0xAA) << "written past the columns";
    }
    return picture;
}

TEST(PbmReader, ReadsPlainAndRawPictures) {
    TempDirectory directory;
    for (const std::string& bytes : {
             std::string("P4\n10 2\n\x80\x40\xff\xc0", 12),
             std::string("P4 # comment\n10\t2 \x80\x40\xff\xc0", 22),
             std::string("P1\n# a comment\n10 2\n1000000001\n1111111111\n"),
             std::string("P1 10 2 1 0 0 0 0 0 0 0 0 1\n11111 # within\n 11111\n"),
         }) {
        const auto name = directory.write("in.pbm", bytes).string();
        EXPECT_EQ(readPicture(name), tenByTwo()) << bytes;
    }
}

TEST(PbmReader, KeepsOnlyTheColumnsAskedFor) {
    TempDirectory directory;
    // 20 wide, all ink: three bytes a row.
    const auto raw = directory.write("raw.pbm", std::string("P4\n20 1\n\xff\xff\xff", 11)).string();
    const auto plain = directory.write("plain.pbm", "P1\n20 1\n" + std::string(20, '1')).string();
    Bitmap expected(3, 1);
    for (int x = 0; x < 3; ++x) {
        expected.set(x, 0);
    }
    EXPECT_EQ(readPicture(raw, 3), expected);
    EXPECT_EQ(readPicture(plain, 3), expected);
}

TEST(PngReader, ReadsEveryColourTypeAsInkAndPaper) {
    TempDirectory directory;
    const Bitmap picture = tenByTwo();
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<std::uint8_t> ink;
        std::vector<std::uint8_t> paper;
    };
    for (const Case& c : {
             Case{"grey", PNG_FORMAT_GRAY, {0}, {255}},
             Case{"dark and light grey", PNG_FORMAT_GRAY, {100}, {160}},
             Case{"colour", PNG_FORMAT_RGB, {200, 0, 0}, {255, 255, 0}},
             Case{"colour over transparency", PNG_FORMAT_RGBA, {0, 0, 0, 255}, {0, 0, 0, 0}},
             Case{"grey with alpha", PNG_FORMAT_GA, {0, 200}, {0, 40}},
             Case{"sixteen-bit grey", PNG_FORMAT_LINEAR_Y, {0, 0}, {0xFF, 0xFF}},
         }) {
        std::vector<std::uint8_t> samples;
        for (const std::uint8_t pixel : picture.pixels) {
            const auto& sample = pixel != 0 ? c.ink : c.paper;
            samples.insert(samples.end(), sample.begin(), sample.end());
        }
        const auto name = (directory.path() / "in.png").string();
        testing::savePng(name, picture.width, picture.height, c.format, samples);
        EXPECT_EQ(readPicture(name), picture) << c.name;
    }
}

// The simplified interface cannot write interlaced pictures.
void saveInterlaced(const std::string& name, const Bitmap& picture) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> grey(picture.pixels.size());
    std::vector<png_bytep> rows;
    for (std::size_t i = 0; i < grey.size(); ++i) {
        grey[i] = picture.pixels[i] != 0 ? 0 : 255;
    }
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(grey.data() + y * picture.width);
    }
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

TEST(PngReader, ReadsInterlacedPictures) {
    TempDirectory directory;
    Bitmap picture(13, 11);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.set(x, y, (x * y) % 3 == 1);
        }
    }
    const auto name = (directory.path() / "in.png").string();
    saveInterlaced(name, picture);
    EXPECT_EQ(readPicture(name), picture);
    // Gathered cut at the columns asked for.
    Bitmap left(5, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < left.width; ++x) {
            left.set(x, y, picture.ink(x, y));
        }
    }
    EXPECT_EQ(readPicture(name, 5), left);
}

TEST(PictureFile, RefusesDamagedAndUnknownPictures) {
    TempDirectory directory;
    struct Case {
        std::string bytes;
        std::string message;
    };
    for (const Case& c : {
             Case{"", "not a PBM (P1 or P4) or PNG picture"},
             Case{"P5\n1 1\n255\n\0", "not a PBM (P1 or P4) or PNG picture"},
             Case{"P1\n2 1\n1", "picture data end early"},
             Case{"P1\n2 1\n12", "damaged PBM data"},
             Case{"P4\n99999999999 1\n", "PBM picture too large"},
             Case{"P4\n8 1", "damaged PBM header"},
             Case{"\x89PNG\r\n\x1a\nrubbish", "damaged PNG picture"},
         }) {
        const auto name = directory.write("in", c.bytes).string();
        try {
            readPicture(name);
            ADD_FAILURE() << "read " << c.bytes;
        } catch (const ToolFailure& failure) {
            const std::string expected = "'" + name + "': " + c.message;
            EXPECT_EQ(std::string(failure.what()).substr(0, expected.size()), expected);
        }
    }
}

}  // namespace
}  // namespace vyne::tools
