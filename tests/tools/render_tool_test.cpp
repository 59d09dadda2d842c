#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/page_pixels.h"
#include "support/repeated_text.h"
#include "support/temp_directory.h"
#include "tools/bitmap.h"
#include "tools/tool_process.h"
#include "tools/two_screens.h"

namespace vyne::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kScreenRows = 192;

PixelSet rowRun(int y, int first, int last) {
    PixelSet pixels;
    for (int x = first; x <= last; ++x) {
        pixels.emplace(x, y);
    }
    return pixels;
}

struct Rendered {
    ToolRun run;
    Bitmap picture;
};

Rendered render(const TempDirectory& directory, const std::string& data,
                std::vector<std::string> options = {}) {
    directory.write("in.dat", data);
    options.push_back("in.dat");
    options.push_back("out.pbm");
    Rendered rendered{runProgram(VYNE_RENDER, options, directory.path()), {}};
    if (rendered.run.status == 0) {
        rendered.picture = loadRawPbm(directory.path() / "out.pbm");
    }
    return rendered;
}

struct ScreenCase {
    const char* name;
    std::string data;
    std::string format;
    PixelSet expected;
};

// Names the case in test listings.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class OneScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(OneScreen, DrawsWhatTheViewerDraws) {
    const ScreenCase& c = GetParam();
    TempDirectory directory;
    const Rendered rendered = render(directory, c.data, {"--format", c.format});
    ASSERT_EQ(rendered.run.status, 0) << rendered.run.err;
    EXPECT_EQ(rendered.picture.width, kWidth);
    EXPECT_EQ(rendered.picture.height, kScreenRows);
    EXPECT_EQ(rendered.picture.inkPixels(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, OneScreen,
    ::testing::Values(ScreenCase{"TwoBandsAndABandChange", "o?0Kc1234o0" + kEnd, "1",
                                 unite({fullColumn(0, 0), columnPixels(1, 0, {2, 3, 4, 5}),
                                        bandChange(6), fullColumn(1, 6)})},
                      ScreenCase{"EmptyFile", "", "1", {}},
                      ScreenCase{"LastCharacterBeforeCtrlZIsNotDrawn", "oo" + kEnd + "oooo", "1",
                                 fullColumn(0, 0)},
                      ScreenCase{"LastByteOfWholeRecordIsNotDrawn", repeat("o", 128), "1",
                                 [] {
                                     PixelSet all;
                                     for (int x = 0; x < 127; ++x) {
                                         all.merge(fullColumn(x, 0));
                                     }
                                     return all;
                                 }()},
                      // Two bytes, then 126 NULs of fill: every NUL but the last sets row 1.
                      ScreenCase{"NulFillDrawsRowOne", "oo", "1",
                                 unite({fullColumn(0, 0), fullColumn(1, 0), rowRun(1, 2, 126)})},
                      ScreenCase{"SelectorOtherThanC", "oKx0000o0" + kEnd, "1",
                                 unite({fullColumn(0, 0), columnPixels(1, 0, {0, 1, 2}),
                                        fullColumn(2, 0)})},
                      ScreenCase{"TwoKInARow", "KK0000o0" + kEnd, "1",
                                 unite({columnPixels(0, 0, {2, 4, 5}), fullColumn(1, 0)})},
                      ScreenCase{"KcAtTheVeryEnd", "oKc" + kEnd, "1",
                                 unite({fullColumn(0, 0), bandChange(6)})},
                      ScreenCase{
                          "LineBreaksAndHighCodes",
                          "\r\n\xff\x8b"
                          "0" +
                              kEnd,
                          "1",
                          unite({columnPixels(0, 0, {1, 2, 3, 5}), columnPixels(1, 0, {1, 2, 4}),
                                 columnPixels(2, 0, {2, 3, 4, 5}),
                                 columnPixels(3, 0, {1, 2, 4, 5})})},
                      // 642 columns: the 641st lands at 640, off the page; the 642nd is
                      // clipped. The next band starts as usual.
                      ScreenCase{"ClippedAtThePageEdge", repeat("o", 642) + "Kc0000o0" + kEnd, "1",
                                 [] {
                                     PixelSet all = unite({bandChange(6), fullColumn(1, 6)});
                                     for (int x = 0; x < kWidth; ++x) {
                                         all.merge(fullColumn(x, 0));
                                     }
                                     return all;
                                 }()},
                      ScreenCase{"FormatOneDrawsEveryColumn", "01234" + kEnd, "1",
                                 unite({columnPixels(1, 0, {5}), columnPixels(2, 0, {4}),
                                        columnPixels(3, 0, {4, 5})})},
                      ScreenCase{"FormatTwoKeepsEvenCounts", "01234" + kEnd, "2",
                                 columnPixels(1, 0, {4})},
                      ScreenCase{"FormatThreeKeepsOddCounts", "01234" + kEnd, "3",
                                 unite({columnPixels(0, 0, {5}), columnPixels(1, 0, {4, 5})})},
                      ScreenCase{"FormatTwoAndAHalfDrawsEveryColumn", "01234" + kEnd, "2.5",
                                 unite({columnPixels(1, 0, {5}), columnPixels(2, 0, {4}),
                                        columnPixels(3, 0, {4, 5})})},
                      ScreenCase{"FormatReadAsTheViewerReadsIt", "01234" + kEnd, "&H2",
                                 columnPixels(1, 0, {4})}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST(RenderScreens, StacksTheScreensInOrder) {
    TempDirectory directory;
    const Rendered rendered = render(directory, kTwoScreens);
    ASSERT_EQ(rendered.run.status, 0) << rendered.run.err;
    EXPECT_EQ(rendered.picture.height, 2 * kScreenRows);
    EXPECT_EQ(rendered.picture.inkPixels(),
              unite({firstOfTwoScreens(), secondOfTwoScreens(kScreenRows)}));
}

TEST(RenderScreens, PagesWriteOneNumberedPicturePerScreen) {
    TempDirectory directory;
    directory.write("in.dat", kTwoScreens);
    const ToolRun run =
        runProgram(VYNE_RENDER, {"--pages", "in.dat", "page-%03d.pbm"}, directory.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(entriesOf(directory.path()),
              (std::vector<std::string>{"in.dat", "page-001.pbm", "page-002.pbm"}));
    const Bitmap first = loadRawPbm(directory.path() / "page-001.pbm");
    const Bitmap second = loadRawPbm(directory.path() / "page-002.pbm");
    EXPECT_EQ(first.height, kScreenRows);
    EXPECT_EQ(first.inkPixels(), firstOfTwoScreens());
    EXPECT_EQ(second.inkPixels(), secondOfTwoScreens(0));
}

// Screen 1 ends with an odd count in either format; the count starts again
// from 0 on screen 2, where the selector column makes it 1.
TEST(RenderScreens, ThinningStartsAgainOnEveryScreen) {
    const std::string data = "00" + repeat("Kc0000", 32) + "o?0" + kEnd;
    PixelSet firstScreen;
    for (int band = 1; band < 32; ++band) {
        firstScreen.merge(bandChange(6 * band));
    }
    const int top = kScreenRows;
    struct Case {
        std::string format;
        PixelSet secondScreen;
    };
    for (const Case& c : {Case{"2", unite({bandChange(top), columnPixels(1, top, {2, 3, 4, 5})})},
                          Case{"3", unite({bandChange(top), fullColumn(1, top)})}}) {
        TempDirectory directory;
        const Rendered rendered = render(directory, data, {"--format=" + c.format});
        ASSERT_EQ(rendered.run.status, 0) << rendered.run.err;
        EXPECT_EQ(rendered.picture.inkPixels(), unite({firstScreen, c.secondScreen}))
            << "format " << c.format;
    }
}

TEST(RenderScreens, PngAndStandardOutputHoldTheSamePicture) {
    TempDirectory directory;
    const Rendered rendered = render(directory, kTwoScreens);
    ASSERT_EQ(rendered.run.status, 0) << rendered.run.err;

    const ToolRun png = runProgram(VYNE_RENDER, {"in.dat", "out.PNG"}, directory.path());
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(loadPng(directory.path() / "out.PNG"), rendered.picture);

    const ToolRun piped = runProgram(VYNE_RENDER, {"in.dat", "-"}, directory.path());
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(parseRawPbm(piped.out), rendered.picture);

    const ToolRun pages =
        runProgram(VYNE_RENDER, {"--pages", "in.dat", "p%d.png"}, directory.path());
    ASSERT_EQ(pages.status, 0) << pages.err;
    EXPECT_EQ(loadPng(directory.path() / "p2.png").inkPixels(), secondOfTwoScreens(0));
}

TEST(RenderScreens, HelpShowsTheSynopsis) {
    TempDirectory directory;
    const ToolRun run = runProgram(VYNE_RENDER, {"--help"}, directory.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("vyne-render [--format N] [--pages] INPUT OUTPUT"), std::string::npos);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;  // the one line on standard error, after "vyne-render: "
};

// Names the case in test listings.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class RenderFailure : public ::testing::TestWithParam<FailureCase> {};

// Each failure gives one line naming the file and the reason, and leaves
// the directory as it was: an older output file keeps its contents.
TEST_P(RenderFailure, ReportsAndLeavesNoOutput) {
    const FailureCase& c = GetParam();
    TempDirectory directory;
    directory.write("in.dat", kTwoScreens);
    directory.write("old.pbm", "older picture");
    std::filesystem::create_directory(directory.path() / "folder");
    std::filesystem::create_directory(directory.path() / "folder.pbm");
    const std::vector<std::string> before = entriesOf(directory.path());

    const ToolRun run = runProgram(VYNE_RENDER, c.arguments, directory.path());

    EXPECT_EQ(run.status, c.status);
    const std::string prefix = "vyne-render: " + c.message;
    EXPECT_EQ(run.err.substr(0, prefix.size()), prefix) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(entriesOf(directory.path()), before);
    EXPECT_TRUE(entriesOf(directory.path() / "folder").empty());
    EXPECT_TRUE(entriesOf(directory.path() / "folder.pbm").empty());
    EXPECT_EQ(readWhole(directory.path() / "old.pbm"), "older picture");
    EXPECT_TRUE(run.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderFailure,
    ::testing::Values(
        FailureCase{"MissingInput",
                    {"none.dat", "old.pbm"},
                    1,
                    "'none.dat': cannot open: No such file or directory"},
        FailureCase{
            "InputIsADirectory", {"folder", "old.pbm"}, 1, "'folder': read failed: Is a directory"},
        FailureCase{"ReadError",
                    {"/proc/self/mem", "old.pbm"},
                    1,
                    "'/proc/self/mem': read failed: Input/output error"},
        FailureCase{"ReadErrorWithPages",
                    {"--pages", "/proc/self/mem", "folder/p%d.pbm"},
                    1,
                    "'/proc/self/mem': read failed: Input/output error"},
        FailureCase{"OutputDirectoryMissing",
                    {"in.dat", "nowhere/out.pbm"},
                    1,
                    "'nowhere/out.pbm': cannot create: No such file or directory"},
        FailureCase{"OutputIsADirectory",
                    {"in.dat", "folder.pbm"},
                    1,
                    "'folder.pbm': cannot create: Is a directory"},
        FailureCase{"PageDirectoryMissing",
                    {"--pages", "in.dat", "nowhere/p%d.png"},
                    1,
                    "'nowhere/p1.png': cannot create: No such file or directory"},
        FailureCase{"UnknownEnding", {"in.dat", "out.gif"}, 2, "'out.gif' does not end in"},
        FailureCase{"FormatNotANumber",
                    {"--format", "2x", "in.dat", "old.pbm"},
                    2,
                    "--format: '2x' is not a number"},
        FailureCase{"FormatTooLarge",
                    {"--format", "1E39", "in.dat", "old.pbm"},
                    2,
                    "--format: '1E39' is too large"},
        FailureCase{
            "FormatWithoutValue", {"in.dat", "old.pbm", "--format"}, 2, "--format needs a value"},
        FailureCase{"UnknownOption", {"--fast", "in.dat", "old.pbm"}, 2, "unknown option '--fast'"},
        FailureCase{
            "FlagWithValue", {"--pages=yes", "in.dat", "p%d.pbm"}, 2, "--pages takes no value"},
        FailureCase{"OneOperand", {"in.dat"}, 2, "expected INPUT and OUTPUT"},
        FailureCase{"ThreeOperands", {"in.dat", "a.pbm", "b.pbm"}, 2, "expected INPUT and OUTPUT"},
        FailureCase{"PagesWithoutConversion",
                    {"--pages", "in.dat", "page.pbm"},
                    2,
                    "--pages: 'page.pbm' must hold one %d"},
        FailureCase{"PagesWithTwoConversions",
                    {"--pages", "in.dat", "p%d-%d.pbm"},
                    2,
                    "--pages: 'p%d-%d.pbm' must hold one %d"},
        FailureCase{"PagesWithOtherConversion",
                    {"--pages", "in.dat", "p%s.pbm"},
                    2,
                    "--pages: 'p%s.pbm' must hold one %d"},
        FailureCase{"PagesWithPrecision",
                    {"--pages", "in.dat", "p%.3d.pbm"},
                    2,
                    "--pages: 'p%.3d.pbm' must hold one %d"},
        FailureCase{"PagesToStandardOutput",
                    {"--pages", "in.dat", "-"},
                    2,
                    "--pages cannot write to standard output"},
        FailureCase{"CompressionForPbm",
                    {"--compression", "g4", "in.dat", "old.pbm"},
                    2,
                    "--compression g4 goes with tif or pdf, not pbm"},
        FailureCase{"CompressionForPngPages",
                    {"--pages", "--compression=none", "in.dat", "folder/p%d.png"},
                    2,
                    "--compression none goes with tif or pdf, not png"},
        FailureCase{"CompressionUnknown",
                    {"--compression", "lzw", "in.dat", "folder/out.tif"},
                    2,
                    "--compression: 'lzw' is none of g4, deflate, none"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne::testing
