#include "viewer/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/page_pixels.h"
#include "support/repeated_text.h"
#include "support/services_fixtures.h"
#include "support/viewer_harness.h"

namespace vyne {
namespace {

using testing::columnPixels;
using testing::PixelSet;
using testing::rowWith;
using testing::setPixels;
using testing::unite;
using testing::ViewerHarness;

constexpr int kPictureRows = 192;

using testing::repeat;

// Two screens: "oo" and 31 band changes, then the 32nd band change fills
// the screen; the second screen holds the selector column and a "?".
// A Ctrl-Z ends the data, so no NUL fill is drawn.
const std::string kTwoScreens = "oo" + repeat("Kc1234", 32) + "?0\x1a";

PixelSet selectorColumns(int firstBand, int lastBand) {
    PixelSet pixels;
    for (int band = firstBand; band <= lastBand; ++band) {
        pixels.merge(columnPixels(0, band * 6, {0, 4, 5}));
    }
    return pixels;
}

class MainLoopTest : public ::testing::Test {
protected:
    std::optional<ProgramEnd> run() {
        keys().onWait([this] { snapshots.push_back(harness.screen()); });
        return harness.runUntilEnd([this] { MainLoop(harness.console, harness.files).run(); });
    }
    ScriptedKeyboard& keys() { return harness.keys; }

    ViewerHarness harness;
    std::vector<ScreenModel> snapshots;
};

TEST_F(MainLoopTest, ShowsAFileScreenByScreenThenAnotherThenQuits) {
    harness.directory.write("FAX1.DAT", kTwoScreens);
    keys().type("FAX1.DAT\r").type("\r").type("x").press(textOf(kEscape)).type("y\r");
    keys().type("fax1.dat\r").type("2\r").press(textOf(kEscape)).type("n\r");

    const auto end = run();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Normal);
    EXPECT_EQ(end->exitStatus(), 0);
    // One wait a key: 9 for the first name, 1 at the format prompt, 2 at the
    // pauses, 2 for "y", 9 for the second name, 2 for "2", 1 at its pause and
    // 2 for "n".
    ASSERT_EQ(snapshots.size(), 28U);

    const ScreenModel& filePrompt = snapshots[0];
    EXPECT_EQ(filePrompt.mode, ScreenMode::Text);
    EXPECT_EQ(filePrompt.rowText(25), rowWith("File to display? "));
    EXPECT_EQ(filePrompt.rowText(7), rowWith("\xba        Vyne        \xba", 25));
    EXPECT_TRUE(filePrompt.cursorVisible);

    const ScreenModel& formatPrompt = snapshots[9];
    EXPECT_EQ(formatPrompt.mode, ScreenMode::Graphics);
    EXPECT_EQ(formatPrompt.rowText(1), rowWith("Format? ([1], 2 or 3) "));
    EXPECT_EQ(formatPrompt.rowText(25), rowWith(""));

    const ScreenModel& firstPause = snapshots[10];
    EXPECT_EQ(firstPause.rowText(25), rowWith("Screen:  1 "));
    EXPECT_FALSE(firstPause.cursorVisible);
    EXPECT_EQ(setPixels(firstPause.page, kPictureRows - 1),
              unite({columnPixels(0, 0, {0, 1, 2, 3, 4, 5}), columnPixels(1, 0, {0, 1, 2, 3, 4, 5}),
                     selectorColumns(1, 31)}));

    const PixelSet lastScreen =
        unite({columnPixels(0, 0, {0, 4, 5}), columnPixels(1, 0, {2, 3, 4, 5})});
    const ScreenModel& endPause = snapshots[11];
    EXPECT_EQ(endPause.rowText(25), rowWith("Screen:  2 "));
    EXPECT_EQ(setPixels(endPause.page, kPictureRows - 1), lastScreen);

    const ScreenModel& endPrompt = snapshots[12];
    EXPECT_EQ(endPrompt.rowText(25),
              rowWith("End [FAX1.DAT] Do you want to see another file (Y/N)? "));
    EXPECT_EQ(setPixels(endPrompt.page, kPictureRows - 1), lastScreen);

    const ScreenModel& secondFilePrompt = snapshots[14];
    EXPECT_EQ(secondFilePrompt.mode, ScreenMode::Graphics);
    EXPECT_EQ(secondFilePrompt.rowText(25), rowWith("File to display? "));
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(secondFilePrompt.rowText(row), rowWith("")) << "row " << row;
    }
    EXPECT_EQ(setPixels(secondFilePrompt.page, kPictureRows - 1), PixelSet{});

    // Format 2 keeps the first "o" and every selector column.
    const ScreenModel& thinnedPause = snapshots[25];
    EXPECT_EQ(thinnedPause.rowText(25), rowWith("Screen:  1 "));
    const PixelSet thinned =
        unite({columnPixels(0, 0, {0, 1, 2, 3, 4, 5}), selectorColumns(1, 31)});
    EXPECT_EQ(setPixels(thinnedPause.page, kPictureRows - 1), thinned);

    // Esc abandoned the file: the end prompt stands over the partly drawn page.
    const ScreenModel& abandonedEnd = snapshots[26];
    EXPECT_EQ(abandonedEnd.rowText(25),
              rowWith("End [fax1.dat] Do you want to see another file (Y/N)? "));
    EXPECT_EQ(setPixels(abandonedEnd.page, kPictureRows - 1), thinned);

    EXPECT_EQ(harness.screen().mode, ScreenMode::Text);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(harness.row(row), rowWith("")) << "row " << row;
    }
    EXPECT_FALSE(harness.files.isOpen(1));
}

// Whether file number 1 is open while the pauses and the end prompt wait:
// the pause abandons the file, and the main loop, which opened it, closes
// it before the end prompt, whether the file was abandoned or read to its
// end (then before the last pause).
TEST_F(MainLoopTest, TheFileIsClosedByTheEndPromptWhetherAbandonedOrReadToTheEnd) {
    harness.directory.write("FAX1.DAT", kTwoScreens);
    std::vector<std::pair<std::string, bool>> waits;
    keys().onWait([&] {
        const std::string prompt = harness.row(25).substr(0, 10);
        if (!prompt.starts_with("Screen:") && !prompt.starts_with("End [")) {
            return;
        }
        const std::pair<std::string, bool> wait{prompt, harness.files.isOpen(1)};
        if (waits.empty() || waits.back() != wait) {
            waits.push_back(wait);
        }
    });
    keys().type("FAX1.DAT\r").type("\r").press(textOf(kEscape)).type("y\r");
    keys().type("FAX1.DAT\r").type("\r").type("x").type("x").type("n\r");
    harness.runUntilEnd([this] { MainLoop(harness.console, harness.files).run(); });
    const std::vector<std::pair<std::string, bool>> expected{
        {"Screen:  1", true},
        {"End [FAX1.", false},  // abandoned at the first pause
        {"Screen:  1", true},
        {"Screen:  2", false},  // read to its end
        {"End [FAX1.", false}};
    EXPECT_EQ(waits, expected);
}

TEST_F(MainLoopTest, AnyAnswerButYOrLowerYQuits) {
    struct Case {
        std::string answer;
        bool another;
    };
    // The line input drops the blanks around " y ".
    for (const Case& c : {Case{"n", false}, Case{"N", false}, Case{"", false}, Case{"yes", false},
                          Case{" y ", true}, Case{"Y", true}}) {
        ViewerHarness fresh;
        fresh.directory.write("A.DAT", "o0");
        fresh.keys.type("A.DAT\r\r").type(" ").type(c.answer + "\r");
        // After "Y" an empty name and Esc at the help prompt quit.
        fresh.keys.type("\r").press(textOf(kEscape));
        int helpPrompts = 0;
        fresh.keys.onWait([&] {
            helpPrompts +=
                fresh.row(25) == rowWith("Type <Esc> to exit, or <Return> to continue...");
        });
        const auto end = fresh.runUntilEnd([&] { MainLoop(fresh.console, fresh.files).run(); });
        ASSERT_TRUE(end.has_value()) << c.answer;
        EXPECT_EQ(end->kind(), EndKind::Normal) << c.answer;
        EXPECT_EQ(helpPrompts, c.another ? 1 : 0) << c.answer;
        EXPECT_EQ(fresh.screen().mode, ScreenMode::Text) << c.answer;
    }
}

TEST_F(MainLoopTest, AMissingFileIsReportedOnRowTwoOfTheGraphicsScreen) {
    keys().type("NOFILE.DAT\r");

    const auto end = run();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Failure);
    EXPECT_EQ(end->exitStatus(), 1);
    EXPECT_EQ(harness.screen().mode, ScreenMode::Graphics);
    const std::string row2 = harness.row(2);
    EXPECT_TRUE(testing::isReportRow(row2, "File not found")) << row2;
    EXPECT_EQ(end->report(), row2.substr(0, 35));
    EXPECT_EQ(harness.screen().cursorRow, 4);
    // The opening of the picture file has the fixed code 0140.
    EXPECT_EQ(end->report(), "File not found at address 1F6A:0140");
}

TEST_F(MainLoopTest, CtrlCAtThePromptEndsWithBreak) {
    keys().type("AB").press(textOf(kCtrlC));

    const auto end = run();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Break);
    EXPECT_EQ(end->exitStatus(), 130);
    EXPECT_EQ(harness.row(25), rowWith("File to display? AB"));
    EXPECT_EQ(harness.row(23), rowWith("*Break*"));
    EXPECT_EQ(harness.screen().mode, ScreenMode::Text);
}

TEST_F(MainLoopTest, CtrlBreakAtTheFormatPromptEndsWithBreak) {
    harness.directory.write("A.DAT", "o0");
    keys().type("A.DAT\r").pressBreak();

    const auto end = run();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Break);
    EXPECT_EQ(harness.row(1), rowWith("Format? ([1], 2 or 3) "));
    EXPECT_EQ(harness.row(2), rowWith("*Break*"));
    EXPECT_TRUE(harness.closesEveryFileAtTheEnd());
}

TEST_F(MainLoopTest, EscAtTheHelpPromptQuitsWithoutAListing) {
    harness.directory.write("A.DAT", "o0");
    keys().type("\r").press(textOf(kEscape));

    const auto end = run();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Normal);
    ASSERT_EQ(snapshots.size(), 2U);
    EXPECT_EQ(snapshots[1].rowText(25), rowWith("Type <Esc> to exit, or <Return> to continue..."));
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(snapshots[1].rowText(row), rowWith("")) << "row " << row;
    }
    EXPECT_EQ(harness.screen().mode, ScreenMode::Text);
}

TEST_F(MainLoopTest, AnEmptyFormatAnswerDrawsEveryColumn) {
    harness.directory.write("A.DAT", "o?o0\x1a");
    keys().type("A.DAT\r\r").type(" ").type("n\r");

    run();

    ASSERT_GE(snapshots.size(), 8U);
    EXPECT_EQ(setPixels(snapshots[7].page, kPictureRows - 1),
              unite({columnPixels(0, 0, {0, 1, 2, 3, 4, 5}), columnPixels(1, 0, {2, 3, 4, 5}),
                     columnPixels(2, 0, {0, 1, 2, 3, 4, 5})}));
}

// Tells whether the file prompt waits, as the main loop says.
struct FilePromptFlag : FilePromptObserver {
    bool waiting = false;
    int waits = 0;
    void filePromptWaits() override {
        waiting = true;
        ++waits;
    }
    void filePromptEnds() noexcept override { waiting = false; }
};

// The observer knows the file prompt waits at every key typed there, however
// far the answer has run on, and at no other prompt: not at the help prompt,
// the format prompt, the pause or the end prompt; a break at the file prompt
// ends its wait too.
TEST_F(MainLoopTest, TellsItsObserverWhileTheFilePromptWaits) {
    harness.directory.write("A.DAT", "\x1a");
    const std::string longName(70, 'x');
    keys().type("\r").type(" ").type("A.DAT\r").type("\r").type(" ").type("y\r");
    keys().type(longName).pressBreak();
    FilePromptFlag flag;
    std::vector<std::pair<std::string, bool>> waits;
    keys().onWait([&] {
        const std::string prompt = harness.row(25).substr(0, 6);
        std::string shown = prompt == "      " ? harness.row(1).substr(0, 6) : prompt;
        if (shown == "File t") {
            shown += " cursor on " + std::to_string(harness.screen().cursorRow);
        }
        if (waits.empty() || waits.back() != std::pair{shown, flag.waiting}) {
            waits.emplace_back(shown, flag.waiting);
        }
    });
    MainLoop loop(harness.console, harness.files);
    loop.observeFilePrompt(flag);
    const auto end = harness.runUntilEnd([&] { loop.run(); });

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Break);
    const std::vector<std::pair<std::string, bool>> expected{
        {"File t cursor on 25", true},  // the empty answer
        {"Type <", false},              // the help prompt
        {"File t cursor on 25", true},  // A.DAT
        {"Format", false},
        {"Screen", false},
        {"End [A", false},
        {"File t cursor on 25", true},  // the long answer, which runs on
        {"File t cursor on 24", true},  // into row 24 past column 80
    };
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(flag.waits, 3);
    EXPECT_FALSE(flag.waiting) << "the break ended the wait";
}

// A name far longer than a line holds: typed, the line keeps its first 255
// characters, and no file on the drive has their 8.3 name; given as the
// start file, it is longer than any path of the host. Either way the file
// is not found.
TEST(MainLoopNames, ANameTooLongForTheHostIsReportedAsWhenTyped) {
    const std::string name(10000, 'A');
    testing::ViewerHarness typed;
    typed.keys.type(name + "\r");
    const auto typedEnd = typed.runUntilEnd([&] { MainLoop(typed.console, typed.files).run(); });
    testing::ViewerHarness given;
    const auto givenEnd =
        given.runUntilEnd([&] { MainLoop(given.console, given.files, name).run(); });

    ASSERT_TRUE(typedEnd.has_value());
    ASSERT_TRUE(givenEnd.has_value());
    EXPECT_EQ(typedEnd->report(), "File not found at address 1F6A:0140");
    EXPECT_EQ(givenEnd->report(), "File not found at address 1F6A:0140");
    EXPECT_EQ(givenEnd->exitStatus(), 1);
}

}  // namespace
}  // namespace vyne
