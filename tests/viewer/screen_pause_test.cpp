/*
 * Checks the pause between screens, which shows the screen number on the bottom row, takes one key
 * and answers GoOn or Abandon. Going on raises the screen number by one and zeroes the column
 * count, while Esc leaves both alone. Each test starts from the fixture's state and queues its key
 * before calling the pause.
 */
#include "viewer/screen_pause.h"

#include <gtest/gtest.h>

#include "model/scan_codes.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace vyne {
namespace {

using testing::rowWith;
using testing::ViewerHarness;

class ScreenPauseTest : public ::testing::Test {
protected:
    // The column count starts non-zero so that a reset shows, and file 1 is open so that a test
    // can tell if the pause closed it.
    void SetUp() override {
        harness.directory.write("PIC.DAT", "oooo");
        harness.console.setGraphicsMode();
        harness.files.openForReading(1, "PIC.DAT", testing::kTestSite);
        state.screenNumber = 7;
        state.columnCount = 5;
    }

    ViewerHarness harness;
    ViewState state;
};

TEST_F(ScreenPauseTest, ShowsTheScreenNumberOnTheBottomRow) {
    harness.keys.type(" ");
    ScreenPause(harness.console, state);

    EXPECT_EQ(harness.display.lastPresented().rowText(25), rowWith("Screen:  7 "));
    EXPECT_FALSE(harness.display.lastPresented().cursorVisible);
    // The label fills columns 1 to 11, trailing space included, so the cursor rests on column 12.
    EXPECT_EQ(harness.screen().cursorColumn, 12);
}

TEST_F(ScreenPauseTest, AnyKeyButEscGoesOnToTheNextScreen) {
    const KeyText keys[] = {
        "a",           textOf(kReturn), " ", Key::extended(scan::kLeft), Key::extended(scan::kF1),
        textOf(kCtrlC)};
    for (const KeyText& key : keys) {
        // Going on changes both values, so they are set back for each key; otherwise the second
        // key would end on 9, not 8.
        state.screenNumber = 7;
        state.columnCount = 5;
        harness.keys.press(key);
        EXPECT_EQ(ScreenPause(harness.console, state), PauseOutcome::GoOn);
        EXPECT_EQ(state.screenNumber, 8);
        EXPECT_EQ(state.columnCount, 0U);
        EXPECT_TRUE(harness.files.isOpen(1));
    }
}

TEST_F(ScreenPauseTest, ABreakGoesOnLikeAnyOtherKey) {
    harness.keys.pressBreak();
    EXPECT_EQ(ScreenPause(harness.console, state), PauseOutcome::GoOn);
    EXPECT_EQ(state.screenNumber, 8);
}

// The pause only answers: the file is closed by whoever opened it.
TEST_F(ScreenPauseTest, EscAbandonsTheFileAndLeavesItToItsOpener) {
    harness.keys.press(textOf(kEscape));
    EXPECT_EQ(ScreenPause(harness.console, state), PauseOutcome::Abandon);
    EXPECT_EQ(state.screenNumber, 7);
    EXPECT_EQ(state.columnCount, 5U);
    EXPECT_TRUE(harness.files.isOpen(1));
}

TEST_F(ScreenPauseTest, EscAbandonsWhenNoFileIsOpen) {
    harness.files.closeFile(1);
    harness.keys.press(textOf(kEscape));
    EXPECT_EQ(ScreenPause(harness.console, state), PauseOutcome::Abandon);
}

TEST_F(ScreenPauseTest, AKeyTypedAheadIsTakenAtOnce) {
    harness.keys.type("q");
    ScreenPause(harness.console, state);
    EXPECT_EQ(harness.keys.keysLeft(), 0U);
    // One wait is counted even though the key was queued before the pause began.
    EXPECT_EQ(harness.keys.waitCount(), 1);
}

TEST_F(ScreenPauseTest, ClearsNothing) {
    harness.console.moveCursor(3, 5, testing::kTestSite);
    harness.console.printText("kept");
    // The pixel is checked as well as the text, so a wipe of either one fails the test.
    harness.console.page().setPixel(100, 100);
    harness.keys.type(" ");
    ScreenPause(harness.console, state);
    EXPECT_EQ(harness.row(3), rowWith("kept", 5));
    EXPECT_TRUE(harness.screen().page.pixel(100, 100));
}

}  // namespace
}  // namespace vyne
