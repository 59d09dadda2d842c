#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/bitmap.h"
#include "tools/drawn_back.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kScreenRows = 192;
constexpr int kBand = 6;
constexpr char kEndOfData = 26;

// Column x of band b holds pattern (x + 7b) mod 64 up to a width that
// changes from band to band, so that every pattern, 27 included, is met in
// every column phase; every fifth band is blank.
Bitmap everyPattern(int height) {
    Bitmap picture(kWidth, height);
    for (int y = 0; y < height; ++y) {
        const int band = y / kBand;
        const int bit = kBand - 1 - y % kBand;
        const int inkedWidth = band % 5 == 4 ? 0 : kWidth - 37 * (band % 7);
        for (int x = 0; x < inkedWidth; ++x) {
            picture.set(x, y, (((x + 7 * band) % 64) >> bit & 1) != 0);
        }
    }
    return picture;
}

struct Encoded {
    ToolRun run;
    std::string data;
};

Encoded encode(const TempDirectory& directory, const std::string& pictureName) {
    Encoded encoded{runProgram(VYNE_ENCODE, {pictureName, "out.dat"}, directory.path()), {}};
    if (encoded.run.status == 0) {
        encoded.data = readWhole(directory.path() / "out.dat");
    }
    return encoded;
}

Bitmap renderBack(const TempDirectory& directory, const std::string& format = "1") {
    const ToolRun run =
        runProgram(VYNE_RENDER, {"--format", format, "out.dat", "back.pbm"}, directory.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return loadRawPbm(directory.path() / "back.pbm");
}

TEST(EncodeRoundTrip, EveryPatternOverSeveralScreens) {
    TempDirectory directory;
    const Bitmap picture = everyPattern(2 * kScreenRows + 17);
    directory.write("in.pbm", picture.rawPbm());
    const Encoded encoded = encode(directory, "in.pbm");
    ASSERT_EQ(encoded.run.status, 0) << encoded.run.err;
    EXPECT_TRUE(encoded.run.err.empty());
    EXPECT_EQ(renderBack(directory), drawnBack(picture));
}

TEST(EncodeRoundTrip, DataHoldNoEndMarkAndEndAfterAHeldBackColumn) {
    TempDirectory directory;
    directory.write("in.pbm", everyPattern(kScreenRows).rawPbm());
    const Encoded encoded = encode(directory, "in.pbm");
    ASSERT_EQ(encoded.run.status, 0) << encoded.run.err;
    ASSERT_GE(encoded.data.size(), 2U);
    EXPECT_EQ(encoded.data.substr(encoded.data.size() - 2), std::string("0") + kEndOfData);
    EXPECT_EQ(std::count(encoded.data.begin(), encoded.data.end(), kEndOfData), 1);
    // Pattern 27 is written with code 139.
    EXPECT_NE(encoded.data.find('\x8b'), std::string::npos);
    // Every "K" opens a band change.
    for (std::size_t at = encoded.data.find('K'); at != std::string::npos;
         at = encoded.data.find('K', at + 1)) {
        EXPECT_EQ(encoded.data.substr(at, 6), "Kc0000") << "at " << at;
    }
}

TEST(EncodeRoundTrip, PlainPbmAndPngGiveTheSameData) {
    TempDirectory directory;
    const Bitmap picture = everyPattern(40);
    directory.write("raw.pbm", picture.rawPbm());
    directory.write("plain.pbm", picture.plainPbm());
    std::vector<std::uint8_t> grey(picture.pixels.size());
    std::vector<std::uint8_t> greyAlpha;
    for (std::size_t i = 0; i < grey.size(); ++i) {
        // Just darker than middle grey is ink, middle grey paper.
        grey[i] = picture.pixels[i] != 0 ? 127 : 128;
        // Ink as opaque black, paper as transparent black over white paper.
        greyAlpha.push_back(0);
        greyAlpha.push_back(picture.pixels[i] != 0 ? 255 : 0);
    }
    savePng(directory.path() / "grey.png", picture.width, picture.height, PNG_FORMAT_GRAY, grey);
    savePng(directory.path() / "alpha.png", picture.width, picture.height, PNG_FORMAT_GA,
            greyAlpha);

    const Encoded raw = encode(directory, "raw.pbm");
    ASSERT_EQ(raw.run.status, 0) << raw.run.err;
    for (const char* name : {"plain.pbm", "grey.png", "alpha.png"}) {
        const Encoded other = encode(directory, name);
        ASSERT_EQ(other.run.status, 0) << other.run.err;
        EXPECT_EQ(other.data, raw.data) << name;
    }
}

TEST(EncodeRoundTrip, WidePictureIsCutWithAWarning) {
    TempDirectory directory;
    Bitmap picture(700, 12);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.set(x, y, (x + y) % 3 == 0);
        }
    }
    directory.write("wide.pbm", picture.rawPbm());
    const Encoded encoded = encode(directory, "wide.pbm");
    ASSERT_EQ(encoded.run.status, 0) << encoded.run.err;
    EXPECT_EQ(encoded.run.err,
              "vyne-encode: warning: 'wide.pbm': 700 pixels wide; cut at the page edge, 640\n");
    EXPECT_EQ(renderBack(directory), drawnBack(picture));
}

// Every band keeps an even number of columns, so formats 2 and 3 show the
// even and the odd columns of the picture at half width in every band; the
// band's own columns start at 1 after the band change, format 3 one column
// further right than in the first band.
TEST(EncodeRoundTrip, ThinFormatsShowHalfThePicture) {
    TempDirectory directory;
    Bitmap picture(kWidth, 3 * kBand);
    for (int y = 0; y < picture.height; ++y) {
        const int width = 5 + 2 * (y / kBand);  // an odd, then varying number of columns
        for (int x = 1; x < width; ++x) {
            picture.set(x, y, (x * 5 + y) % 4 != 0);
        }
    }
    directory.write("in.pbm", picture.rawPbm());
    ASSERT_EQ(encode(directory, "in.pbm").run.status, 0);
    for (const int format : {2, 3}) {
        Bitmap expected(kWidth, kScreenRows);
        for (int y = 0; y < picture.height; ++y) {
            const bool firstBand = y < kBand;
            for (int x = firstBand ? 0 : 1; 2 * x + 1 < kWidth; ++x) {
                const int source = format == 2 ? 2 * x : (firstBand ? 2 * x + 1 : 2 * x - 1);
                expected.set(x, y, picture.ink(source, y));
            }
            if (!firstBand) {
                const int row = y % kBand;
                expected.set(0, y, row == 0 || row == 4 || row == 5);
            }
        }
        EXPECT_EQ(renderBack(directory, std::to_string(format)), expected) << "format " << format;
    }
}

// Ink in the first four bands of a picture of three screens and a bit: the
// band changes go on to the first band of the last screen, which keeps the
// screens, and stop there, so the blank bands below it show no selector
// column.
TEST(EncodeRoundTrip, BlankBandsAtTheEndOfTheLastScreenAreLeftOut) {
    TempDirectory directory;
    Bitmap picture(kWidth, 2 * kScreenRows + 30);
    for (int y = 0; y < 4 * kBand; ++y) {
        picture.set(y + 3, y);
    }
    directory.write("in.pbm", picture.rawPbm());
    const Encoded encoded = encode(directory, "in.pbm");
    ASSERT_EQ(encoded.run.status, 0) << encoded.run.err;
    // Bands 1 to 64 open with a band change, bands 65 to 68 are left out.
    EXPECT_EQ(std::count(encoded.data.begin(), encoded.data.end(), 'K'), 64);
    Bitmap expected = drawnBack(picture);
    EXPECT_EQ(expected.height, 3 * kScreenRows);
    for (int y = 2 * kScreenRows + kBand; y < expected.height; ++y) {
        EXPECT_FALSE(expected.ink(0, y)) << y;
    }
    EXPECT_EQ(renderBack(directory), expected);
}

// Without a pixel, however many rows the header declares, the data hold
// only their end, and draw one blank screen.
TEST(EncodeRoundTrip, APictureWithoutPixelsGivesABlankScreen) {
    for (const char* header : {"P4 0 0\n", "P4 0 10000000\n", "P1 0 10000000\n", "P4 640 0\n"}) {
        SCOPED_TRACE(header);
        TempDirectory directory;
        directory.write("in.pbm", header);
        const Encoded encoded = encode(directory, "in.pbm");
        ASSERT_EQ(encoded.run.status, 0) << encoded.run.err;
        EXPECT_EQ(encoded.data, std::string("0") + kEndOfData);
        EXPECT_EQ(renderBack(directory), Bitmap(kWidth, kScreenRows));
    }
}

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;
};

// Names the case in test listings.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class EncodeFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(EncodeFailure, ReportsAndLeavesNoOutput) {
    const FailureCase& c = GetParam();
    TempDirectory directory;
    directory.write("text.txt", "hello, world\n");
    directory.write("short.pbm", "P4\n16 4\n\xff\xff\xff");
    directory.write("broken.pbm", "P4\n16 x\n");
    directory.write("short.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    directory.write("old.dat", "older data");
    const std::vector<std::string> before = entriesOf(directory.path());

    const ToolRun run = runProgram(VYNE_ENCODE, c.arguments, directory.path());

    EXPECT_EQ(run.status, c.status);
    const std::string prefix = "vyne-encode: " + c.message;
    EXPECT_EQ(run.err.substr(0, prefix.size()), prefix) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(entriesOf(directory.path()), before);
    EXPECT_EQ(readWhole(directory.path() / "old.dat"), "older data");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeFailure,
    ::testing::Values(
        FailureCase{"MissingInput",
                    {"none.pbm", "old.dat"},
                    1,
                    "'none.pbm': cannot open: No such file or directory"},
        FailureCase{"NotAPicture",
                    {"text.txt", "old.dat"},
                    1,
                    "'text.txt': not a PBM (P1 or P4) or PNG picture"},
        FailureCase{
            "PictureCutShort", {"short.pbm", "old.dat"}, 1, "'short.pbm': picture data end early"},
        FailureCase{
            "DamagedHeader", {"broken.pbm", "old.dat"}, 1, "'broken.pbm': damaged PBM header"},
        FailureCase{"DamagedPng", {"short.png", "old.dat"}, 1, "'short.png': damaged PNG picture"},
        FailureCase{"UnknownOption", {"--fast", "a", "b"}, 2, "unknown option '--fast'"},
        FailureCase{"OneOperand", {"text.txt"}, 2, "expected INPUT and OUTPUT"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(EncodeFailure, UnwritableOutputIsReported) {
    TempDirectory directory;
    directory.write("in.pbm", everyPattern(12).rawPbm());
    const ToolRun run = runProgram(VYNE_ENCODE, {"in.pbm", "nowhere/out.dat"}, directory.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "vyne-encode: 'nowhere/out.dat': cannot create: No such file or directory\n");
}

TEST(EncodeHelp, ShowsTheSynopsisAndTheRoundTripRule) {
    TempDirectory directory;
    const ToolRun run = runProgram(VYNE_ENCODE, {"--help"}, directory.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: vyne-encode [--fit] [--page N] INPUT OUTPUT"),
              std::string::npos);
    EXPECT_NE(run.out.find("column 0"), std::string::npos);
}

}  // namespace
}  // namespace vyne::testing
