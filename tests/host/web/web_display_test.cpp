/*
 * Checks how WebDisplay turns screens into pixels, cursor boxes, placements and sound on a fake
 * page that records what it is given. A present only hands over a screen; show is what sends the
 * changes to the page, so the tests call both and then look at the records. The cursor goes its
 * own way, apart from the pixels.
 */
#include "host/web/web_display.h"

#include <gtest/gtest.h>

#include "support/fake_page.h"

namespace vyne::web {
namespace {

using testing::FakePage;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kLightGrey = 0xAAAAAA;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// The code page 437 character that fills its whole cell, so the edges of a cell can be checked
// pixel by pixel.
constexpr std::uint8_t kFullBlock = 0xDB;

class WebDisplayTest : public ::testing::Test {
protected:
    FakePage page;
    // One fake stands for both parts of the page that the display is given, so all calls end up in
    // one record.
    WebDisplay display{page, page};
};

TEST_F(WebDisplayTest, APresentReachesTheCanvasOnlyWhenShown) {
    ScreenModel screen;
    screen.cell(1, 2) = kFullBlock;
    display.present(screen);
    EXPECT_TRUE(page.shownRows.empty());
    display.show();
    ASSERT_EQ(page.shownRows.size(), 1U);
    EXPECT_EQ(page.shownRows[0].first, 0);
    EXPECT_EQ(page.shownRows[0].count, 200);
    // The full block fills the cell at x 8 to 15, y 0 to 7, light grey.
    EXPECT_EQ(page.pixel(8, 0), kLightGrey);
    EXPECT_EQ(page.pixel(15, 7), kLightGrey);
    EXPECT_EQ(page.pixel(7, 0), kBlack);
    EXPECT_EQ(page.pixel(16, 7), kBlack);
    EXPECT_EQ(page.pixel(8, 8), kBlack);
}

TEST_F(WebDisplayTest, OnlyTheRowsThatChangedAreSentAgain) {
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    display.present(screen);
    display.show();
    screen.page.setPixel(5, 50);
    screen.page.setPixel(6, 52);
    display.present(screen);
    display.show();
    ASSERT_EQ(page.shownRows.size(), 2U);
    // The changes are in rows 50 and 52, and one run covers both: 52 - 50 + 1 is 3 rows, with the
    // unchanged row 51 among them.
    EXPECT_EQ(page.shownRows[1].first, 50);
    EXPECT_EQ(page.shownRows[1].count, 3);
    EXPECT_EQ(page.pixel(5, 50), kWhite);
    EXPECT_EQ(page.pixel(6, 52), kWhite);
    display.present(screen);
    display.show();
    // A second show without a new present must send nothing either.
    display.show();
    EXPECT_EQ(page.shownRows.size(), 2U) << "nothing changed, nothing sent";
}

TEST_F(WebDisplayTest, ThePageDrawsTheCursorWhereItMovesOrAppearsAndNowhereElse) {
    ScreenModel screen;
    screen.cursorVisible = true;
    screen.cursorRow = 25;
    screen.cursorColumn = 2;
    display.present(screen);
    display.show();
    // The same cursor again: the four presents may lead to only three entries in page.cursors.
    display.present(screen);
    display.show();
    screen.cursorColumn = 3;
    display.present(screen);
    display.show();
    screen.cursorVisible = false;
    display.present(screen);
    display.show();
    // The underline: the two lowest pixel rows of the cell at x 8 to 15, then
    // at x 16 to 23, light grey on the text screen; then none.
    const std::vector<std::optional<CursorBox>> expected{
        CursorBox{8, 198, 8, 2, ScreenColour::LightGrey},
        CursorBox{16, 198, 8, 2, ScreenColour::LightGrey}, std::nullopt};
    EXPECT_EQ(page.cursors, expected);
    EXPECT_EQ(page.shownRows.size(), 1U) << "the cursor changes no pixel of the canvas";
    EXPECT_EQ(page.pixel(8, 198), kBlack);
}

TEST_F(WebDisplayTest, TheCursorIsWhiteOnTheGraphicsScreen) {
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    screen.cursorVisible = true;
    display.present(screen);
    display.show();
    ASSERT_EQ(page.cursors.size(), 1U);
    // The cursor was not placed, so it stands in the first cell: x 0, and y 6 for the lower two of
    // its 8 pixel rows.
    EXPECT_EQ(page.cursors[0], (CursorBox{0, 6, 8, 2, ScreenColour::White}));
}

TEST_F(WebDisplayTest, TheTextScreenShowsNoCursorUntilALineIsRead) {
    display.present(ScreenModel{});
    display.show();
    // The page is told once that there is no cursor, rather than not being told at all.
    EXPECT_EQ(page.cursors, (std::vector<std::optional<CursorBox>>{std::nullopt}));
}

TEST_F(WebDisplayTest, TheScreenTakesTheLargestWholeScaleOfTheArea) {
    // 1300 x 824 device pixels hold the screen at scale 2, 1280 x 800.
    display.resize({1300, 824});
    ASSERT_EQ(page.placements.size(), 1U);
    // At scale 2 the area has 1300 - 1280 = 20 pixels to spare across and 824 - 800 = 24 down;
    // half of each gives the offsets 10 and 12. Scale 3 would need 1920 x 1200.
    EXPECT_EQ(page.placements[0], (ScreenPlacement{2, 10, 12, 1280, 800}));
}

TEST_F(WebDisplayTest, TheBeepIsTwoTonesOfAnEighthOfASecondAtThePagesRate) {
    page.rate = 8000;
    display.beep();
    ASSERT_EQ(page.played.size(), 1U);
    // Two tones of 8000 / 8 = 1000 samples each.
    EXPECT_EQ(page.played[0], 2000U);
    page.rate = 0;
    display.beep();
    EXPECT_EQ(page.played.size(), 1U) << "a page without sound plays nothing";
}

}  // namespace
}  // namespace vyne::web
