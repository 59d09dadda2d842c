#include "host/window/window_scale.h"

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

}  // namespace
}  // namespace vyne::host
