/*
 * Checks the line editor behind the console's readText and readNumber: its keys, insert mode,
 * length limit, echo and the rules for accepting an answer. Keys are scripted ahead, the cursor is
 * placed, and the read then consumes the keys until Return or a break. Where the state during
 * typing matters, an onWait callback records it at each wait for a key, so one entry exists per
 * key and describes the effect of the keys before it. The expected rows depend on where the prompt
 * starts, since row 25 stays in place while rows 1 to 24 scroll.
 */
#include "services/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/scan_codes.h"
#include "services/console.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace vyne {
namespace {

using testing::rowWith;
using testing::ViewerHarness;

namespace scan = scan;

// These constants and plain strings both convert to KeyText, so a brace list can mix typed
// characters with editing keys.
const Key kLeft = Key::extended(scan::kLeft);
const Key kRight = Key::extended(scan::kRight);
const Key kEnd = Key::extended(scan::kEnd);
const Key kCtrlEnd = Key::extended(scan::kCtrlEnd);
const Key kIns = Key::extended(scan::kInsert);
const Key kDel = Key::extended(scan::kDelete);
// Esc and Backspace are built from character codes, unlike the cursor keys above, which are
// extended keys with a scan code.
const Key kEsc = Key::character(kEscape);
const Key kBs = Key::character(kBackspace);

class LineInputTest : public ::testing::Test {
protected:
    ScriptedKeyboard& keys() { return harness.keys; }
    Console& console() { return harness.console; }
    std::pair<int, int> cursor() const { return harness.cursor(); }
    void press(std::initializer_list<KeyText> list) {
        for (const KeyText& key : list) {
            keys().press(key);
        }
    }
    // Reads a text answer after "? " on row 5.
    Text answer(std::initializer_list<KeyText> list) {
        // The keys are queued before the read that waits for them. The prompt takes columns 1 and
        // 2, so the answer starts in column 3. A second call in the same test writes over row 5
        // again.
        press(list);
        console().moveCursor(5, 1, testing::kTestSite);
        return console().readText("? ");
    }

    ViewerHarness harness;
};

// ---- The keys of the editor ----

TEST_F(LineInputTest, PrintableCharactersAreStoredAndEchoedAfterThePrompt) {
    keys().type("Fax 1.dat\r");
    console().moveCursor(7, 1, testing::kTestSite);
    EXPECT_EQ(console().readText("File to display? "), "Fax 1.dat");
    EXPECT_EQ(harness.row(7), rowWith("File to display? Fax 1.dat"));
}

TEST_F(LineInputTest, ThePromptIsPrintedUnchangedAndTheCursorIsShownOnlyWhileReading) {
    std::vector<std::pair<std::string, bool>> seen;
    // The callback runs three times for "ab" and Return: before "a", before "b" and before Return.
    // Entry 0 therefore shows the bare prompt and entry 2 the prompt with both characters.
    keys().onWait([&] { seen.emplace_back(harness.row(3), harness.screen().cursorVisible); });
    keys().type("ab\r");
    console().moveCursor(3, 1, testing::kTestSite);
    console().readText("Name");
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[0], std::make_pair(rowWith("Name"), true));
    EXPECT_EQ(seen[2], std::make_pair(rowWith("Nameab"), true));
    EXPECT_FALSE(harness.screen().cursorVisible);
}

TEST_F(LineInputTest, TheCursorStandsAtTheEditPositionWhileWaiting) {
    std::vector<std::pair<int, int>> at;
    keys().onWait([&] { at.push_back(cursor()); });
    keys().type("abc").press(kLeft).press(kLeft).type("\r");
    console().moveCursor(3, 1, testing::kTestSite);
    console().readText("? ");
    // Six keys give six waits. The column grows from 3 to 6 while "abc" is typed, and the two Left
    // keys take it back to 5 and then 4.
    const std::vector<std::pair<int, int>> expected{{3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 5}, {3, 4}};
    EXPECT_EQ(at, expected);
}

TEST_F(LineInputTest, APrintableCharacterReplacesTheCharacterAtTheCursor) {
    // Two steps left from the end of "abc" put the cursor on "b", which "X" overwrites.
    EXPECT_EQ(answer({"a", "b", "c", kLeft, kLeft, "X", "\r"}), "aXc");
    EXPECT_EQ(harness.row(5), rowWith("? aXc"));
}

TEST_F(LineInputTest, InInsertModeAPrintableCharacterIsInserted) {
    // The cursor is on "b" when insert mode starts. It moves on behind each inserted character, so
    // "Y" lands after "X" and not before it.
    EXPECT_EQ(answer({"a", "b", "c", kLeft, kLeft, kIns, "X", "Y", "\r"}), "aXYbc");
    EXPECT_EQ(harness.row(5), rowWith("? aXYbc"));
}

TEST_F(LineInputTest, InsTwiceGoesBackToReplacing) {
    EXPECT_EQ(answer({"a", "b", "c", kLeft, kLeft, kIns, kIns, "X", "\r"}), "aXc");
}

TEST_F(LineInputTest, ReturnEndsTheInputWithTheWholeLineWhereverTheCursorStands) {
    // The cursor is back on "a" when Return comes. The answer is the whole line, and nothing right
    // of the cursor is cut off.
    EXPECT_EQ(answer({"a", "b", "c", kLeft, kLeft, kLeft, "\r"}), "abc");
    EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

TEST_F(LineInputTest, BackspaceDeletesTheCharacterLeftOfTheCursor) {
    EXPECT_EQ(answer({"a", "b", "c", kBs, "\r"}), "ab");
    EXPECT_EQ(harness.row(5), rowWith("? ab"));
}

TEST_F(LineInputTest, BackspaceInTheMiddleClosesTheGapOnTheScreen) {
    // The cursor is on "c", so "b" is removed and "cd" moves left. The row check would reveal a
    // second "d" left over at the old end of the line.
    EXPECT_EQ(answer({"a", "b", "c", "d", kLeft, kLeft, kBs, "\r"}), "acd");
    EXPECT_EQ(harness.row(5), rowWith("? acd"));
}

TEST_F(LineInputTest, BackspaceAtTheStartOfTheLineDoesNothing) {
    EXPECT_EQ(answer({"a", "b", kLeft, kLeft, kBs, "\r"}), "ab");
    // The first line covers the start of a line that has text, this one an empty line. Neither
    // counts as a refused key, so no beep is expected.
    EXPECT_EQ(answer({kBs, "x", "\r"}), "x");
    EXPECT_EQ(harness.display.beepCount(), 0);
}

TEST_F(LineInputTest, DelDeletesTheCharacterAtTheCursor) {
    EXPECT_EQ(answer({"a", "b", "c", kLeft, kLeft, kDel, "\r"}), "ac");
    EXPECT_EQ(harness.row(5), rowWith("? ac"));
}

TEST_F(LineInputTest, DelAtTheEndOfTheLineDoesNothing) {
    EXPECT_EQ(answer({"a", "b", kDel, "c", "\r"}), "abc");
    EXPECT_EQ(harness.display.beepCount(), 0);
}

// The third Left has no effect, so "X" replaces "a" and the cursor is on "b". One Right reaches
// the end, the second is ignored, and "c" is appended.
TEST_F(LineInputTest, LeftAndRightMoveWithinTheTypedLine) {
    // Left stops at the start, Right at the end.
    EXPECT_EQ(answer({"a", "b", kLeft, kLeft, kLeft, "X", kRight, kRight, "c", "\r"}), "Xbc");
    EXPECT_EQ(answer({kLeft, kRight, "z", "\r"}), "z");
}

TEST_F(LineInputTest, EndMovesTheCursorToTheEndOfTheLine) {
    EXPECT_EQ(answer({"a", "b", "c", kLeft, kLeft, kEnd, "d", "\r"}), "abcd");
}

TEST_F(LineInputTest, CtrlEndErasesFromTheCursorToTheEndOfTheLine) {
    // The cursor is on "c", so "cd" is erased and "x" is appended to "ab".
    EXPECT_EQ(answer({"a", "b", "c", "d", kLeft, kLeft, kCtrlEnd, "x", "\r"}), "abx");
    EXPECT_EQ(harness.row(5), rowWith("? abx"));
}

TEST_F(LineInputTest, EscErasesTheWholeLineOnTheScreenAndInTheAnswer) {
    std::vector<std::string> rows;
    keys().onWait([&] { rows.push_back(harness.row(5)); });
    EXPECT_EQ(answer({"a", "b", "c", kLeft, kEsc, "d", "e", "\r"}), "de");
    // Eight keys give eight waits. Esc is the fifth key, so its effect is first visible at the
    // sixth wait, which is entry 5.
    ASSERT_EQ(rows.size(), 8U);
    EXPECT_EQ(rows[5], rowWith("? "));  // after Esc
    EXPECT_EQ(harness.row(5), rowWith("? de"));
    EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

TEST_F(LineInputTest, EscDoesNotLeaveThePrompt) {
    EXPECT_EQ(answer({kEsc, kEsc, "x", "\r"}), "x");
    EXPECT_EQ(harness.row(5), rowWith("? x"));
}

TEST_F(LineInputTest, KeysWithoutAMeaningAreRefusedWithABeep) {
    std::vector<KeyText> refused{Key::extended(scan::kUp),       Key::extended(scan::kDown),
                                 Key::extended(scan::kHome),     Key::extended(scan::kCtrlHome),
                                 Key::extended(scan::kCtrlLeft), Key::extended(scan::kCtrlRight),
                                 Key::extended(scan::kPageUp),   Key::extended(scan::kPageDown),
                                 Key::extended(scan::kF11),      Key::extended(scan::kF12)};
    // The loop relies on the scan codes from F1 to F10 being consecutive. F11 and F12 are listed
    // separately above.
    for (std::uint8_t f = scan::kF1; f <= scan::kF10; ++f) {
        refused.push_back(Key::extended(f));
    }
    for (const std::uint8_t alt : scan::kAltLetter) {
        refused.push_back(Key::extended(alt));
    }
    for (const KeyText& typed : refused) {
        const Key key = typed;
        // A new harness for each key starts the beep count at zero, so exactly one beep can be
        // demanded.
        ViewerHarness fresh;
        // The "c" typed after the refused key shows that neither the text nor the edit position
        // has changed.
        fresh.keys.type("ab").press(key).type("c\r");
        fresh.console.moveCursor(5, 1, testing::kTestSite);
        EXPECT_EQ(fresh.console.readText("? "), "abc") << int(key.scanCode());
        EXPECT_EQ(fresh.display.beepCount(), 1) << int(key.scanCode());
        EXPECT_EQ(fresh.row(5), rowWith("? abc")) << int(key.scanCode());
    }
}

TEST_F(LineInputTest, CtrlCEndsTheProgramWithBreak) {
    // The keys after Ctrl-C must not be read. If the line went on, "never" would show up in row 5.
    keys().type("ab").press(textOf(kCtrlC)).type("never\r");
    console().moveCursor(5, 1, testing::kTestSite);
    const auto end = harness.runUntilEnd([&] { console().readText("? "); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Break);
    EXPECT_EQ(end->report(), "*Break*");
    EXPECT_EQ(harness.row(5), rowWith("? ab"));
    EXPECT_EQ(harness.row(6), rowWith("*Break*"));
    EXPECT_EQ(cursor(), std::make_pair(7, 1));
}

TEST_F(LineInputTest, CtrlBreakDuringALineInputEndsTheProgramWithBreak) {
    // Here the break is a separate signal and not a typed character, and the read is for a number,
    // but the end is the same as for Ctrl-C.
    keys().type("ab").pressBreak().type("never\r");
    console().moveCursor(5, 1, testing::kTestSite);
    const auto end = harness.runUntilEnd([&] { console().readNumber("? "); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Break);
    EXPECT_EQ(harness.row(6), rowWith("*Break*"));
}

// ---- insertMode ----

TEST_F(LineInputTest, TheKeysThatEndOrMoveSwitchInsertModeOff) {
    struct Case {
        const char* name;
        KeyText key;
    };
    for (const Case& c : {Case{"Esc", kEsc}, Case{"Left", kLeft}, Case{"Right", kRight},
                          Case{"End", kEnd}, Case{"Ctrl-End", kCtrlEnd}}) {
        ViewerHarness fresh;
        std::vector<bool> modes;
        // There are five waits: before "a", "b", Ins, the key under test and Return. Insert mode
        // is on only at the fourth, so the last entry shows that the key switched it off.
        fresh.keys.onWait([&] { modes.push_back(fresh.console.insertMode()); });
        fresh.keys.type("ab").press(kIns).press(c.key).type("\r");
        fresh.console.moveCursor(5, 1, testing::kTestSite);
        fresh.console.readText("? ");
        EXPECT_EQ(modes, (std::vector<bool>{false, false, false, true, false})) << c.name;
        EXPECT_FALSE(fresh.console.insertMode()) << c.name;
    }
}

TEST_F(LineInputTest, ReturnSwitchesInsertModeOffSoTheNextLineStartsReplacing) {
    EXPECT_EQ(answer({"a", kIns, "b", "\r"}), "ab");
    EXPECT_FALSE(console().insertMode());
    // "Z" replaces "x". If insert mode had survived the first Return, the answer would be "Zxy".
    EXPECT_EQ(answer({"x", "y", kLeft, kLeft, "Z", "\r"}), "Zy");
}

TEST_F(LineInputTest, CtrlCSwitchesInsertModeOff) {
    keys().press(kIns).press(textOf(kCtrlC));
    console().moveCursor(5, 1, testing::kTestSite);
    // The returned end is ignored, because only the mode left behind after the break matters here.
    harness.runUntilEnd([&] { console().readText("? "); });
    EXPECT_FALSE(console().insertMode());
}

TEST_F(LineInputTest, EditingKeysKeepInsertModeOn) {
    struct Case {
        const char* name;
        KeyText key;
    };
    // Up is among the cases as a refused key: it does nothing to the line, and it does not touch
    // insert mode either.
    for (const Case& c : {Case{"Backspace", kBs}, Case{"Del", kDel}, Case{"a letter", "q"},
                          Case{"Up", Key::extended(scan::kUp)}}) {
        ViewerHarness fresh;
        std::vector<bool> modes;
        fresh.keys.onWait([&] { modes.push_back(fresh.console.insertMode()); });
        fresh.keys.type("ab").press(kIns).press(c.key).type("\r");
        fresh.console.moveCursor(5, 1, testing::kTestSite);
        fresh.console.readText("? ");
        EXPECT_EQ(modes, (std::vector<bool>{false, false, false, true, true})) << c.name;
    }
}

// ---- The 255 limit and the beep ----

TEST_F(LineInputTest, ALineHoldsAtMost255CharactersAndRefusesMoreWithABeep) {
    // The first 255 characters fill the line. "b" and "c" are each refused with a beep, and Return
    // is still accepted.
    keys().type(std::string(255, 'a')).type("bc\r");
    console().moveCursor(1, 1, testing::kTestSite);
    EXPECT_EQ(console().readText(""), std::string(255, 'a'));
    EXPECT_EQ(harness.display.beepCount(), 2);
}

TEST_F(LineInputTest, InsertingIntoAFullLineIsRefusedButReplacingIsNot) {
    // Left puts the cursor on the last "a" of a full line. "b" would lengthen the line and is
    // refused with the one beep; after the second Ins, "c" only replaces that "a".
    keys().type(std::string(255, 'a')).press(kLeft).press(kIns).type("b");
    keys().press(kIns).type("c\r");
    console().moveCursor(1, 1, testing::kTestSite);
    EXPECT_EQ(console().readText(""), std::string(254, 'a') + "c");
    EXPECT_EQ(harness.display.beepCount(), 1);
}

TEST_F(LineInputTest, ALineOf254TakesOneMoreCharacter) {
    // The other side of the limit: the 255th character is still taken without a beep.
    keys().type(std::string(254, 'a')).type("b\r");
    console().moveCursor(1, 1, testing::kTestSite);
    EXPECT_EQ(console().readText(""), std::string(254, 'a') + "b");
    EXPECT_EQ(harness.display.beepCount(), 0);
}

// ---- The echo and the line end ----

TEST_F(LineInputTest, AnEchoThatPassesColumnEightyContinuesOnTheNextRow) {
    // The prompt's 2 columns and 78 characters fill the 80 columns of row 10 exactly, so "yz"
    // begins row 11 and Return leads to row 12.
    keys().type(std::string(78, 'x')).type("yz\r");
    console().moveCursor(10, 1, testing::kTestSite);
    EXPECT_EQ(console().readText("? "), std::string(78, 'x') + "yz");
    EXPECT_EQ(harness.row(10), "? " + std::string(78, 'x'));
    EXPECT_EQ(harness.row(11), rowWith("yz"));
    EXPECT_EQ(cursor(), std::make_pair(12, 1));
}

TEST_F(LineInputTest, EditingWorksAcrossTheRowBreakOfTheEcho) {
    // Three steps left from the end reach the last "x" on row 10. Deleting it pulls "y" back from
    // row 11 into column 80 and leaves "z" alone below.
    keys().type(std::string(78, 'x')).type("yz").press(kLeft).press(kLeft).press(kLeft);
    keys().press(kDel).type("\r");
    console().moveCursor(10, 1, testing::kTestSite);
    EXPECT_EQ(console().readText("? "), std::string(77, 'x') + "yz");
    EXPECT_EQ(harness.row(10), "? " + std::string(77, 'x') + "y");
    EXPECT_EQ(harness.row(11), rowWith("z"));
}

TEST_F(LineInputTest, AnAnswerOnRowTwentyFiveThatPassesColumnEightyScrollsRowsOneToTwentyFour) {
    console().moveCursor(24, 1, testing::kTestSite);
    console().printText("above");
    // The prompt has 17 characters, and with 63 more row 25 is full. "XY" needs a new row, so
    // "above" scrolls from row 24 to 23 and "XY" is written on row 24. Return scrolls once more,
    // which gives rows 22 and 23.
    keys().type(std::string(63, 'n')).type("XY\r");
    console().moveCursor(25, 1, testing::kTestSite);
    EXPECT_EQ(console().readText("File to display? "), std::string(63, 'n') + "XY");
    EXPECT_EQ(harness.row(25), "File to display? " + std::string(63, 'n'));
    EXPECT_EQ(harness.row(23), rowWith("XY"));
    EXPECT_EQ(harness.row(22), rowWith("above"));
    EXPECT_EQ(harness.row(24), rowWith(""));
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(LineInputTest, ReturnOnRowTwentyFiveScrollsRowsOneToTwentyFourAndKeepsThePromptLine) {
    console().moveCursor(1, 1, testing::kTestSite);
    console().printText("top");
    console().moveCursor(24, 1, testing::kTestSite);
    console().printText("above");
    keys().type("fax1.dat\r");
    console().moveCursor(25, 1, testing::kTestSite);

    EXPECT_EQ(console().readText("File to display? "), "fax1.dat");

    EXPECT_EQ(harness.row(25), rowWith("File to display? fax1.dat"));
    // Return scrolls once, from row 24 to 23, while the prompt line on row 25 does not move. The
    // cursor goes to row 24, not back to row 25.
    EXPECT_EQ(harness.row(23), rowWith("above"));
    EXPECT_EQ(harness.row(24), rowWith(""));
    EXPECT_NE(harness.row(1), rowWith("top"));
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(LineInputTest, AfterAPromptOnRowOneTheCursorGoesToRowTwo) {
    keys().type("2\r");
    EXPECT_EQ(console().readNumber("Format? ([1], 2 or 3) "), 2.0F);
    EXPECT_EQ(harness.row(1), rowWith("Format? ([1], 2 or 3) 2"));
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
}

// ---- Field rules on the screen ----

TEST_F(LineInputTest, TextAnswersFollowTheFieldRules) {
    // An empty line is a valid text answer. Blanks around an unquoted answer are dropped, and
    // quotes protect a comma that would otherwise cause the answer to be refused.
    EXPECT_EQ(answer({"\r"}), "");
    keys().type("   fax1.dat   \r");
    console().moveCursor(5, 1, testing::kTestSite);
    EXPECT_EQ(console().readText("? "), "fax1.dat");
    keys().type("\"a, b\"\r");
    console().moveCursor(5, 1, testing::kTestSite);
    EXPECT_EQ(console().readText("? "), "a, b");
}

TEST_F(LineInputTest, NumberAnswersFollowTheFieldRules) {
    // The four lines are queued at once and are consumed in the order of the expected values: an
    // empty line counts as 0, &H10 is hexadecimal for 16, and -2.5E1 is -25.
    keys().type("\r").type(" 3 \r").type("&H10\r").type("-2.5E1\r");
    for (const float expected : {0.0F, 3.0F, 16.0F, -25.0F}) {
        console().moveCursor(5, 1, testing::kTestSite);
        EXPECT_EQ(console().readNumber("? "), expected);
    }
}

TEST_F(LineInputTest, ARefusedAnswerOnRowTwentyFiveIsAskedAgainOnRowTwentyFour) {
    std::vector<ScreenModel> waits;
    // Each entry is a copy of the screen at that moment, so it can still be examined after the
    // second answer has changed the rows.
    keys().onWait([&] { waits.push_back(harness.screen()); });
    keys().type("a,b\r").type("ok\r");
    console().moveCursor(25, 1, testing::kTestSite);

    EXPECT_EQ(console().readText("File to display? "), "ok");

    // The refused "a,b" with Return takes four waits and "ok" with Return three. Entry 4 is
    // therefore the first wait of the repeated prompt, and column 18 follows its 17 characters.
    ASSERT_EQ(waits.size(), 7U);
    const ScreenModel& again = waits[4];  // waiting for the first key of the new line
    EXPECT_EQ(again.rowText(25), rowWith("File to display? a,b"));
    EXPECT_EQ(again.rowText(23), rowWith("?Redo from start"));
    EXPECT_EQ(again.rowText(24), rowWith("File to display? "));
    EXPECT_EQ(std::make_pair(again.cursorRow, again.cursorColumn), std::make_pair(24, 18));

    EXPECT_EQ(harness.row(25), rowWith("File to display? a,b"));
    // The Return after "ok" scrolls once more, so the message and the repeated prompt end one row
    // higher than in the recorded screen.
    EXPECT_EQ(harness.row(22), rowWith("?Redo from start"));
    EXPECT_EQ(harness.row(23), rowWith("File to display? ok"));
    EXPECT_EQ(harness.row(24), rowWith(""));
}

TEST_F(LineInputTest, ARefusedNumberIsAskedAgainBelowTheAnswer) {
    // "3x" is refused as a whole and not read as 3. In the accepted " 3 " the blanks do not affect
    // the value, but the echo on row 5 keeps them.
    keys().type("abc\r").type("3x\r").type(" 3 \r");
    EXPECT_EQ(console().readNumber("Format? "), 3.0F);
    EXPECT_EQ(harness.row(1), rowWith("Format? abc"));
    EXPECT_EQ(harness.row(2), rowWith("?Redo from start"));
    EXPECT_EQ(harness.row(3), rowWith("Format? 3x"));
    EXPECT_EQ(harness.row(4), rowWith("?Redo from start"));
    EXPECT_EQ(harness.row(5), rowWith("Format?  3 "));
    EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

TEST_F(LineInputTest, ANumberTooLargeWritesOverflowThenRedoFromStart) {
    // 1E40 is beyond the range of a float, whose largest value is about 3.4E38. Two messages then
    // come before the prompt is repeated.
    keys().type("1E40\r").type("3\r");
    EXPECT_EQ(console().readNumber("Format? "), 3.0F);
    EXPECT_EQ(harness.row(1), rowWith("Format? 1E40"));
    EXPECT_EQ(harness.row(2), rowWith("Overflow"));
    EXPECT_EQ(harness.row(3), rowWith("?Redo from start"));
    EXPECT_EQ(harness.row(4), rowWith("Format? 3"));
}

TEST_F(LineInputTest, OverflowOnRowTwentyFiveScrollsAsTheLinesEnd) {
    keys().type("-1D39\r").type("1\r");
    console().moveCursor(25, 1, testing::kTestSite);
    EXPECT_EQ(console().readNumber("N? "), 1.0F);
    EXPECT_EQ(harness.row(25), rowWith("N? -1D39"));
    // Overflow is written on row 24 and then scrolls three times, through its own line end, that
    // of the redo message and the Return after "1", which brings it to row 21.
    EXPECT_EQ(harness.row(21), rowWith("Overflow"));
    EXPECT_EQ(harness.row(22), rowWith("?Redo from start"));
    EXPECT_EQ(harness.row(23), rowWith("N? 1"));
    EXPECT_EQ(harness.row(24), rowWith(""));
}

TEST_F(LineInputTest, ARefusedAnswerIsNoFailureAndStartsInReplaceMode) {
    std::vector<bool> modes;
    keys().onWait([&] { modes.push_back(console().insertMode()); });
    keys().press(kIns).type("a,\r").type("b\r");
    console().moveCursor(5, 1, testing::kTestSite);
    const auto end = harness.runUntilEnd([&] { EXPECT_EQ(console().readText("? "), "b"); });
    EXPECT_FALSE(end.has_value());
    // The first four waits belong to Ins, "a", the comma and Return. Ins takes effect from the
    // second wait on, and the repeated prompt starts with the mode off, although no key in between
    // switched it off except Return.
    EXPECT_EQ(modes, (std::vector<bool>{false, true, true, true, false, false}));
}

}  // namespace
}  // namespace vyne
