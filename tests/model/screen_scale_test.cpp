#include "model/screen_scale.h"

#include <gtest/gtest.h>

namespace vyne::host {
namespace {

struct PlacementCase {
    const char* name;
    PixelSize window;
    ScreenPlacement expected;
};

// Worked by hand: the screen is 640 x 400 window pixels at scale 1 (its
// pixels twice as high as wide), 1280 x 800 at 2, 1920 x 1200 at 3.
const PlacementCase kPlacementCases[] = {
    {"ExactlyScaleOne", {640, 400}, {1, 0, 0, 640, 400}},
    {"ExactlyScaleTwo", {1280, 800}, {2, 0, 0, 1280, 800}},
    {"OnePixelShortOfScaleTwo", {1279, 800}, {1, 319, 200, 640, 400}},
    {"WideWindowLetterboxedLeftAndRight", {1920, 1080}, {2, 320, 140, 1280, 800}},
    {"TallWindowLetterboxedAboveAndBelow", {1300, 2000}, {2, 10, 600, 1280, 800}},
    // A HiDPI window of 1280 x 800 points is 2560 x 1600 pixels.
    {"HiDpiPixelsNotPoints", {2560, 1600}, {4, 0, 0, 2560, 1600}},
    {"SmallerThanScaleOneKeepsItCentred", {600, 300}, {1, -20, -50, 640, 400}},
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, LargestWholeScaleCentred) {
    EXPECT_EQ(placeScreen(GetParam().window), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowScaleTest, StartingSizeIsTheLargestScaleThatFitsTheWorkArea) {
    // A work area of 1920 x 1050 (a panel takes 30 rows) holds scale 2 only.
    EXPECT_EQ(windowSizeAt(largestScaleFitting({1920, 1050})), (PixelSize{1280, 800}));
    EXPECT_EQ(windowSizeAt(largestScaleFitting({3840, 2130})), (PixelSize{3200, 2000}));
    // Even a work area too small for scale 1 gets scale 1.
    EXPECT_EQ(windowSizeAt(largestScaleFitting({800, 300})), (PixelSize{640, 400}));
}

struct OpeningCase {
    const char* name;
    DesktopRect usable;
    WindowBorders borders;
    DesktopRect expected;
};

// Worked by hand: the window and its borders must fit the usable area, so a
// 1920 x 1200 screen with a title bar holds scale 2 (1280 x 800), not 3.
// The frame is centred (halves rounded down), the rect is inside it.
const OpeningCase kOpeningCases[] = {
    // No window manager: the whole screen at scale 3.
    {"NoBordersFillsTheScreen", {0, 0, 1920, 1200}, {}, {0, 0, 1920, 1200}},
    // 1918 x 1177 left: scale 2; the frame 1282 x 823 at 319,188.
    {"TitleBarOn1920x1200", {0, 0, 1920, 1200}, {22, 1, 1, 1}, {320, 210, 1280, 800}},
    // A title bar alone: 1920 x 1176 left, scale 2 for the height; the frame
    // 1280 x 824 at 320,188.
    {"TitleBarAloneOn1920x1200", {0, 0, 1920, 1200}, {24, 0, 0, 0}, {320, 212, 1280, 800}},
    // 1918 x 1057 left: scale 2; the frame at 319,128.
    {"TitleBarOn1920x1080", {0, 0, 1920, 1080}, {22, 1, 1, 1}, {320, 150, 1280, 800}},
    // A panel of 30 rows on top: the frame at 319, 30 + 113.
    {"BelowAPanel", {0, 30, 1920, 1050}, {22, 1, 1, 1}, {320, 165, 1280, 800}},
    // 3832 x 2086 left: scale 5 (3200 x 2000); the frame 3208 x 2034 at 316,43.
    {"FourKWithAPanelBelow", {0, 0, 3840, 2120}, {30, 4, 4, 4}, {320, 73, 3200, 2000}},
    // Exactly 1280 x 800 left: scale 2, the frame filling the area.
    {"FrameFitsExactly", {0, 0, 1280, 830}, {30, 0, 0, 0}, {0, 30, 1280, 800}},
    // One row short of it: scale 1; the frame 640 x 430 at 320,199.
    {"OneRowShortOfScaleTwo", {0, 0, 1280, 829}, {30, 0, 0, 0}, {320, 229, 640, 400}},
    // Smaller than the frame at scale 1: from the area's corner, title bar on it.
    {"AreaSmallerThanScaleOne", {100, 50, 600, 380}, {30, 2, 2, 2}, {102, 80, 640, 400}},
    // A second monitor to the right of the first.
    {"SecondMonitor", {1920, 0, 1920, 1200}, {}, {1920, 0, 1920, 1200}},
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

class OpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningTest, TheWindowWithItsBordersFitsTheUsableArea) {
    EXPECT_EQ(openingWindow(GetParam().usable, GetParam().borders), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, OpeningTest, ::testing::ValuesIn(kOpeningCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne::host
