/*
 * Checks how a ScreenModel becomes the pixels of a ScreenFrame, and how two frames are compared by
 * rows. A drawing test sets up the model, calls drawScreen and then, for a lit cursor, drawCursor
 * on the same frame, and reads short runs of pixels back as letters through pixelsOf. Many runs
 * take in a neighbouring pixel, so drawing that spills out of its cell is caught too.
 */
#include "model/screen_frame.h"

#include <gtest/gtest.h>

#include <memory>

namespace vyne::host {
namespace {

constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kLowerHalfBlock = 0xDC;

// The colours of the pixels [left, left + width) of one frame row, as
// letters: . black, g light grey, W white.
std::string pixelsOf(const ScreenFrame& frame, int y, int left, int width) {
    // A colour outside the three cases adds no letter, so the string comes out shorter than width
    // and the comparison fails.
    std::string out;
    for (int x = left; x < left + width; ++x) {
        switch (frame.at(x, y)) {
            case ScreenColour::Black:
                out += '.';
                break;
            case ScreenColour::LightGrey:
                out += 'g';
                break;
            case ScreenColour::White:
                out += 'W';
                break;
        }
    }
    return out;
}

class ScreenFrameTest : public ::testing::Test {
protected:
    ScreenModel screen;
    std::unique_ptr<ScreenFrame> frame = std::make_unique<ScreenFrame>();
};

TEST_F(ScreenFrameTest, TextCellsAreLightGreyGlyphsInTheirEightByEightCells) {
    // Row 2, column 3 covers x 16-23, y 8-15; row 25, column 80 x 632-639, y 192-199.
    screen.cell(2, 3) = kFullBlock;
    screen.cell(25, 80) = kLowerHalfBlock;
    drawScreen(screen, *frame);
    drawCursor(screen, *frame);

    EXPECT_EQ(pixelsOf(*frame, 7, 15, 10), "..........");
    for (int y = 8; y <= 15; ++y) {
        EXPECT_EQ(pixelsOf(*frame, y, 15, 10), ".gggggggg.") << "y " << y;
    }
    EXPECT_EQ(pixelsOf(*frame, 16, 15, 10), "..........");
    // Nine pixels here, not ten, since the frame's last column is 639. The half block starts four
    // rows into its cell: 192 + 4 = 196.
    EXPECT_EQ(pixelsOf(*frame, 195, 631, 9), ".........");
    EXPECT_EQ(pixelsOf(*frame, 196, 631, 9), ".gggggggg");
    EXPECT_EQ(pixelsOf(*frame, 199, 631, 9), ".gggggggg");
}

TEST_F(ScreenFrameTest, GraphicsModeShowsThePageInWhiteNotTheGrid) {
    screen.mode = ScreenMode::Graphics;
    screen.cell(1, 1) = kFullBlock;  // in the grid only: the page is what shows
    screen.page.setPixel(0, 0);
    screen.page.setPixel(639, 199);
    screen.page.setPixel(321, 100);
    drawScreen(screen, *frame);
    drawCursor(screen, *frame);

    // A drawn grid cell would light x 0-7 of this row and the next, so the dots after the W show
    // that it was left out.
    EXPECT_EQ(pixelsOf(*frame, 0, 0, 3), "W..");
    EXPECT_EQ(pixelsOf(*frame, 1, 0, 3), "...");
    EXPECT_EQ(pixelsOf(*frame, 100, 320, 3), ".W.");
    EXPECT_EQ(pixelsOf(*frame, 199, 637, 3), "..W");
}

// visible goes into the model; lit only decides whether drawCursor is called, so the dark phase is
// a frame drawn without that call.
struct CursorCase {
    const char* name;
    ScreenMode mode;
    bool visible;
    bool lit;
    // The cursor's cell, row 3 and column 2 (x 8-15, y 16-23), with a pixel
    // on each side: its six upper rows and its two lowest.
    std::string upperRows;
    std::string underline;
};

const CursorCase kCursorCases[] = {
    {"LitInTextMode", ScreenMode::Text, true, true, "..........", ".gggggggg."},
    {"LitInGraphicsMode", ScreenMode::Graphics, true, true, "..........", ".WWWWWWWW."},
    {"DarkPhaseOfTheBlink", ScreenMode::Text, true, false, "..........", ".........."},
    {"HiddenOutsideLineInput", ScreenMode::Text, false, true, "..........", ".........."},
};

// ScreenFrameTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CursorTest : public ScreenFrameTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, UnderlineOnTheTwoLowestRowsOfItsCell) {
    screen.mode = GetParam().mode;
    screen.cursorRow = 3;
    screen.cursorColumn = 2;
    screen.cursorVisible = GetParam().visible;
    drawScreen(screen, *frame);
    if (GetParam().lit) {
        drawCursor(screen, *frame);
    }

    for (int y = 16; y <= 21; ++y) {
        EXPECT_EQ(pixelsOf(*frame, y, 7, 10), GetParam().upperRows) << "y " << y;
    }
    for (int y = 22; y <= 23; ++y) {
        EXPECT_EQ(pixelsOf(*frame, y, 7, 10), GetParam().underline) << "y " << y;
    }
    EXPECT_EQ(pixelsOf(*frame, 24, 7, 10), "..........");
}

INSTANTIATE_TEST_SUITE_P(States, CursorTest, ::testing::ValuesIn(kCursorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChangedRowsTest, SpansFromTheFirstToTheLastRowThatDiffers) {
    ScreenModel screen;
    auto before = std::make_unique<ScreenFrame>();
    auto after = std::make_unique<ScreenFrame>();
    EXPECT_EQ(changedRows(*before, *after), (RowSpan{0, 0}));

    screen.mode = ScreenMode::Graphics;
    screen.page.setPixel(5, 7);
    screen.page.setPixel(600, 12);
    drawScreen(screen, *after);
    // RowSpan holds the first row and a count: rows 7 to 12 make 6, the unchanged rows 8 to 11
    // included.
    EXPECT_EQ(changedRows(*before, *after), (RowSpan{7, 6}));

    screen.page.setPixel(639, 199);
    drawScreen(screen, *before);
    // before now holds all three pixels and after only the first two, so just row 199 differs,
    // whichever frame comes first.
    EXPECT_EQ(changedRows(*before, *after), (RowSpan{199, 1}));
    EXPECT_EQ(changedRows(*after, *before), (RowSpan{199, 1}));

    screen.page.setPixel(0, 0);
    drawScreen(screen, *after);
    EXPECT_EQ(changedRows(*before, *after), (RowSpan{0, 1}));
}

}  // namespace
}  // namespace vyne::host
