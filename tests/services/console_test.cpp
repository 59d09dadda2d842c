/*
 * Drives a Console through ViewerHarness, which supplies scripted keys and a display, and reads
 * the outcome back from the screen model as row text, cursor position and pixels. Text positions
 * count from 1, in 25 rows of 80 columns, while pixels count from 0 on a page of 640 by 200, so a
 * character cell covers 8 by 8 pixels. Calls expected to fail go through runUntilEnd, which hands
 * back how the run ended, or nothing if it went on. Tables of cases that need a clean start build
 * their own harness for each case.
 */
#include "services/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/font8x8.h"
#include "model/scan_codes.h"
#include "services/number_text.h"
#include "support/page_pixels.h"
#include "support/services_fixtures.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace vyne {
namespace {

using testing::isReportRow;
using testing::PixelSet;
using testing::rowWith;
using testing::setPixels;
using testing::ViewerHarness;

// The test framework builds a new fixture for each test, so screen, cursor and queued keys do not
// carry over from one test to the next.
class ConsoleTest : public ::testing::Test {
protected:
    Console& console() { return harness.console; }
    const ScreenModel& screen() const { return harness.screen(); }
    // Row first, then column, the same order as the arguments of moveCursor.
    std::pair<int, int> cursor() const { return harness.cursor(); }
    // Each text is short and starts in column 1, so it never reaches column 80 and even row 25 is
    // filled without a scroll. After fillRows(1, 25) the cursor stands at row 25, column 7.
    void fillRows(int first, int last) {
        for (int row = first; row <= last; ++row) {
            console().moveCursor(row, 1, testing::kTestSite);
            console().printText("row " + std::to_string(row));
        }
    }

    ViewerHarness harness;
};

// A cell of the page shows exactly the glyph of its code.
bool cellShowsGlyph(const GraphicsPage& page, int row, int column, std::uint8_t code) {
    const Glyph& glyph = glyphFor(code);
    for (int line = 0; line < 8; ++line) {
        // A byte of a pixel row holds the 8 pixels of one column. Row 3, column 2 is therefore
        // byte 1 of pixel rows 16 to 23.
        if (page.row((row - 1) * 8 + line)[column - 1] != glyph[static_cast<std::size_t>(line)]) {
            return false;
        }
    }
    return true;
}

// ---- State at the start and the modes ----

TEST_F(ConsoleTest, StartsInTextModeAtRowOneColumnOneWithoutCursorOrKeyLine) {
    EXPECT_EQ(screen().mode, ScreenMode::Text);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_FALSE(screen().cursorVisible);
    EXPECT_FALSE(screen().keyLineShown);
    EXPECT_FALSE(console().insertMode());
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(harness.row(row), rowWith("")) << "row " << row;
    }
}

TEST_F(ConsoleTest, SetGraphicsModeFromTextClearsTheScreenAndHomesTheCursor) {
    // The cursor leaves the home position and a row gets text, so that homing and clearing can
    // both be seen.
    console().moveCursor(10, 10, testing::kTestSite);
    console().printText("text");

    console().setGraphicsMode();

    EXPECT_EQ(screen().mode, ScreenMode::Graphics);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(harness.row(10), rowWith(""));
    EXPECT_EQ(setPixels(screen().page), PixelSet{});
}

TEST_F(ConsoleTest, SetGraphicsModeInGraphicsModeChangesNothing) {
    console().setGraphicsMode();
    // A pixel and some text serve as markers: a repeated mode call that cleared the screen would
    // lose them and move the cursor home.
    console().plotPoint(5, 5, testing::kTestSite);
    console().moveCursor(3, 4, testing::kTestSite);
    console().printText("AB");

    console().setGraphicsMode();

    EXPECT_EQ(cursor(), std::make_pair(3, 6));
    EXPECT_EQ(harness.row(3), rowWith("AB", 4));
    EXPECT_TRUE(screen().page.pixel(5, 5));
}

TEST_F(ConsoleTest, SetTextModeFromGraphicsClearsTheScreenAndHomesTheCursor) {
    console().setGraphicsMode();
    console().plotPoint(5, 5, testing::kTestSite);
    console().moveCursor(3, 4, testing::kTestSite);
    console().printText("AB");

    console().setTextMode();

    EXPECT_EQ(screen().mode, ScreenMode::Text);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(harness.row(3), rowWith(""));
    EXPECT_EQ(setPixels(screen().page), PixelSet{});
}

TEST_F(ConsoleTest, SetTextModeInTextModeChangesNothing) {
    console().moveCursor(3, 4, testing::kTestSite);
    console().printText("AB");

    console().setTextMode();

    EXPECT_EQ(cursor(), std::make_pair(3, 6));
    EXPECT_EQ(harness.row(3), rowWith("AB", 4));
}

TEST_F(ConsoleTest, ClearScreenInGraphicsModeBlanksThePageRowTwentyFiveIncluded) {
    console().setGraphicsMode();
    // The points run diagonally down the page; the last is y = 196, x = 588, still inside it and
    // already in text row 25, which starts at pixel row 192.
    for (int y = 0; y < 200; y += 7) {
        console().plotPoint(static_cast<std::int16_t>(y * 3), static_cast<std::int16_t>(y),
                            testing::kTestSite);
    }
    console().plotPoint(639, 199, testing::kTestSite);
    console().moveCursor(25, 1, testing::kTestSite);
    console().printText("prompt");

    console().clearScreen();

    EXPECT_EQ(setPixels(screen().page), PixelSet{});
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(harness.row(row), rowWith("")) << "row " << row;
    }
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    // Printing after the clear shows that the text cells and the page still work together from the
    // home position.
    console().printText("next");
    EXPECT_EQ(harness.row(1), rowWith("next"));
    EXPECT_TRUE(cellShowsGlyph(screen().page, 1, 1, 'n'));
}

TEST_F(ConsoleTest, ClearScreenInTextModeBlanksAllRowsAndHomesTheCursor) {
    fillRows(1, 25);

    console().clearScreen();

    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(harness.row(row), rowWith("")) << "row " << row;
    }
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(screen().mode, ScreenMode::Text);
}

TEST_F(ConsoleTest, HideKeyLineChangesNothingVisibleWhenTheLineIsAlreadyOff) {
    // Row 25 holds ordinary text here. Blanking it without asking whether the key line is shown
    // would wipe out a prompt.
    console().moveCursor(25, 1, testing::kTestSite);
    console().printText("prompt line");
    console().moveCursor(3, 3, testing::kTestSite);

    console().hideKeyLine();

    EXPECT_EQ(harness.row(25), rowWith("prompt line"));
    EXPECT_EQ(cursor(), std::make_pair(3, 3));
    EXPECT_FALSE(screen().keyLineShown);
}

TEST_F(ConsoleTest, HideKeyLineBlanksALineThatWasShown) {
    console().showKeyLine();
    // Without text in row 25 beforehand, the blank row expected below would prove nothing.
    ASSERT_NE(harness.row(25), rowWith(""));

    console().hideKeyLine();

    EXPECT_FALSE(screen().keyLineShown);
    EXPECT_EQ(harness.row(25), rowWith(""));
}

// ---- moveCursor ----

TEST_F(ConsoleTest, MoveCursorReachesEveryCornerOfTheGridWhileTheKeyLineIsOff) {
    for (const auto& [row, column] :
         std::vector<std::pair<int, int>>{{1, 1}, {1, 80}, {24, 1}, {25, 1}, {25, 80}, {13, 40}}) {
        console().moveCursor(row, column, testing::kTestSite);
        EXPECT_EQ(cursor(), std::make_pair(row, column));
        // At row 25, column 80 the star also causes a scroll, but row 25 is not part of it, so the
        // star is still in its cell when it is read.
        console().printText("*");
        EXPECT_EQ(screen().cell(row, column), '*') << row << "," << column;
    }
}

TEST_F(ConsoleTest, MoveCursorOutsideTheGridFailsWithIllegalFunctionCall) {
    struct Case {
        int row;
        int column;
        bool keyLine;
    };
    // The cases lie just outside the grid on each side. Row 25 belongs to the grid only while the
    // key line is off, so the last two cases fail at positions that the test above reaches.
    for (const Case c :
         {Case{26, 1, false}, Case{0, 1, false}, Case{-1, 1, false}, Case{1, 81, false},
          Case{1, 0, false}, Case{25, 81, false}, Case{25, 1, true}, Case{25, 80, true}}) {
        // A failure ends the run and leaves its report on the screen, so each case needs a harness
        // of its own.
        ViewerHarness fresh;
        if (c.keyLine) {
            fresh.console.showKeyLine();
        }
        // Starting in the middle of row 10 fixes the place of the report: it begins on a row of
        // its own, row 11.
        fresh.console.moveCursor(10, 5, testing::kTestSite);
        const auto end = fresh.runUntilEnd(
            [&] { fresh.console.moveCursor(c.row, c.column, testing::kTestSite); });
        const std::string label = std::to_string(c.row) + "," + std::to_string(c.column);
        // Stops here if the run did not end, since the next line reads the value of end.
        ASSERT_TRUE(end.has_value()) << label;
        EXPECT_EQ(end->kind(), EndKind::Failure) << label;
        EXPECT_TRUE(isReportRow(fresh.row(11), "Illegal function call")) << fresh.row(11);
    }
}

TEST_F(ConsoleTest, MoveCursorToRowTwentyFourWorksWhileTheKeyLineIsShown) {
    console().showKeyLine();
    console().moveCursor(24, 80, testing::kTestSite);
    EXPECT_EQ(cursor(), std::make_pair(24, 80));
}

// ---- The character rule ----

TEST_F(ConsoleTest, ACharacterGoesIntoTheCellAtTheCursorAndTheColumnGoesUp) {
    console().moveCursor(4, 10, testing::kTestSite);
    console().printText("AB");
    EXPECT_EQ(harness.row(4), rowWith("AB", 10));
    EXPECT_EQ(cursor(), std::make_pair(4, 12));
}

TEST_F(ConsoleTest, ACharacterInColumnEightyMovesTheCursorToTheNextRowAtOnce) {
    console().moveCursor(5, 80, testing::kTestSite);
    console().printText("X");
    EXPECT_EQ(screen().cell(5, 80), 'X');
    EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

TEST_F(ConsoleTest, CarriageReturnAndLineFeedBothEndTheLine) {
    console().moveCursor(2, 5, testing::kTestSite);
    // The return ends row 2 after A, and the line feed ends row 3 after B; each puts the next
    // character in column 1.
    console().printText("A\rB\nC");
    EXPECT_EQ(harness.row(2), rowWith("A", 5));
    EXPECT_EQ(harness.row(3), rowWith("B"));
    EXPECT_EQ(harness.row(4), rowWith("C"));
    EXPECT_EQ(cursor(), std::make_pair(4, 2));
}

TEST_F(ConsoleTest, ALineEndOnRowsOneToTwentyThreeMovesDownWithoutScrolling) {
    fillRows(1, 25);
    console().moveCursor(23, 7, testing::kTestSite);
    console().lineEnd();
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
    // The count of zero also shows that filling row 25 did not scroll.
    EXPECT_EQ(console().scrollCount(), 0U);
    EXPECT_EQ(harness.row(1), rowWith("row 1"));
}

TEST_F(ConsoleTest, ALineEndOnRowTwentyFourScrollsRowsOneToTwentyFour) {
    fillRows(1, 25);
    console().moveCursor(24, 7, testing::kTestSite);

    console().lineEnd();

    EXPECT_EQ(cursor(), std::make_pair(24, 1));
    // After one scroll a row shows the text of the row below it: row 1 reads "row 2" and row 23
    // reads "row 24".
    for (int row = 1; row <= 23; ++row) {
        EXPECT_EQ(harness.row(row), rowWith("row " + std::to_string(row + 1))) << row;
    }
    EXPECT_EQ(harness.row(24), rowWith(""));
    EXPECT_EQ(harness.row(25), rowWith("row 25"));
}

TEST_F(ConsoleTest, ALineEndOnRowTwentyFiveScrollsRowsOneToTwentyFourAndLandsOnRowTwentyFour) {
    fillRows(1, 25);
    console().moveCursor(25, 7, testing::kTestSite);

    // The empty text writes nothing, so only the line end acts. From row 25 it goes up to row 24,
    // the last row of the scrolling area, with one scroll on the way.
    console().printLine("");

    EXPECT_EQ(cursor(), std::make_pair(24, 1));
    EXPECT_EQ(harness.row(1), rowWith("row 2"));
    EXPECT_EQ(harness.row(23), rowWith("row 24"));
    EXPECT_EQ(harness.row(24), rowWith(""));
    EXPECT_EQ(harness.row(25), rowWith("row 25"));
}

TEST_F(ConsoleTest, ACharacterInColumnEightyOfRowTwentyFiveScrollsAndLandsOnRowTwentyFour) {
    fillRows(1, 24);
    console().moveCursor(25, 80, testing::kTestSite);

    // One character still fits in column 80, so Z is written first and the line end follows from
    // filling the row.
    console().printText("Z");

    EXPECT_EQ(screen().cell(25, 80), 'Z');
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
    EXPECT_EQ(harness.row(23), rowWith("row 24"));
    EXPECT_EQ(harness.row(24), rowWith(""));
    EXPECT_EQ(console().scrollCount(), 1U);
}

TEST_F(ConsoleTest, ScrollingInGraphicsModeMovesThePixelsOfRowsOneToTwentyFourOnly) {
    console().setGraphicsMode();
    console().plotPoint(0, 8, testing::kTestSite);     // row 2
    console().plotPoint(3, 7, testing::kTestSite);     // row 1: lost
    console().plotPoint(10, 191, testing::kTestSite);  // row 24
    console().plotPoint(20, 192, testing::kTestSite);  // row 25: stays
    console().moveCursor(24, 1, testing::kTestSite);

    console().lineEnd();

    // A scroll moves up by one text row, which is 8 pixel rows: y = 8 becomes 0 and y = 191
    // becomes 183. The point at y = 7 leaves the page, and y = 192 is the first pixel row of text
    // row 25, which does not move.
    EXPECT_EQ(setPixels(screen().page), (PixelSet{{0, 0}, {10, 183}, {20, 192}}));
}

TEST_F(ConsoleTest, CodeSevenBeepsAndWritesNothing) {
    console().moveCursor(3, 3, testing::kTestSite);
    console().printText("\a");
    EXPECT_EQ(harness.display.beepCount(), 1);
    EXPECT_EQ(harness.row(3), rowWith(""));
    EXPECT_EQ(cursor(), std::make_pair(3, 3));
}

TEST_F(ConsoleTest, CodeTwelveClearsTheScreen) {
    fillRows(1, 25);
    console().moveCursor(10, 10, testing::kTestSite);
    // The clear takes effect in the middle of the item: the X after it lands in row 1, column 1,
    // not at the old cursor position.
    console().printText("\fX");
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(harness.row(row), rowWith("")) << row;
    }
    EXPECT_EQ(harness.row(1), rowWith("X"));
    EXPECT_EQ(cursor(), std::make_pair(1, 2));
}

TEST_F(ConsoleTest, CodesTwentyEightAndTwentyNineMoveTheCursorRightAndLeft) {
    console().moveCursor(6, 10, testing::kTestSite);
    // The literal is split because C is a hexadecimal digit and would become part of the escape
    // before it. After "ab" the cursor is in column 12; two steps left and one right put it in
    // column 11, where C replaces b.
    console().printText(
        "ab\x1d\x1d\x1c"
        "C");
    EXPECT_EQ(harness.row(6), rowWith("aC", 10));
    EXPECT_EQ(cursor(), std::make_pair(6, 12));
}

TEST_F(ConsoleTest, CodeNineWritesBlanksUpToTheNextTabColumn) {
    struct Case {
        int from;
        int to;
    };
    // Tab columns are 1, 9, 17 and so on up to 73. A cursor already on one goes to the next, as
    // from 9 to 17. The value 81 stands for the end of the row: the blanks fill it to column 80
    // and the cursor goes to the next row.
    for (const Case c : {Case{1, 9}, Case{2, 9}, Case{8, 9}, Case{9, 17}, Case{16, 17},
                         Case{70, 73}, Case{74, 81}}) {
        ViewerHarness fresh;
        fresh.console.moveCursor(5, 1, testing::kTestSite);
        // A row full of x makes the written blanks visible. Filling it sends the cursor to row 6,
        // hence the second move.
        fresh.console.printText(std::string(80, 'x'));
        fresh.console.moveCursor(5, c.from, testing::kTestSite);
        fresh.console.writeCharacter(9);
        std::string expected(80, 'x');
        // From column 2 to 9 this blanks 7 characters starting at index 1, so columns 2 to 8; the
        // x in column 9 has to survive.
        expected.replace(static_cast<std::size_t>(c.from - 1),
                         static_cast<std::size_t>(c.to - c.from), std::string(c.to - c.from, ' '));
        EXPECT_EQ(fresh.row(5), expected) << "from column " << c.from;
        const auto at = std::make_pair(fresh.screen().cursorRow, fresh.screen().cursorColumn);
        EXPECT_EQ(at, c.to == 81 ? std::make_pair(6, 1) : std::make_pair(5, c.to))
            << "from column " << c.from;
    }
}

TEST_F(ConsoleTest, OtherControlCodesAreWrittenAsTheirGlyphs) {
    console().setGraphicsMode();
    console().moveCursor(2, 1, testing::kTestSite);
    // Built from single characters, because a string literal would end at the zero code. Backspace
    // and escape are among them: on output they are glyphs, not commands.
    const std::string codes{'\0', '\x01', '\x08', '\x1b', '\x1f', '\x7f', '\xba', '\xff'};
    console().printText(codes);
    EXPECT_EQ(harness.row(2), rowWith(codes));
    EXPECT_EQ(cursor(), std::make_pair(2, 9));
    for (int column = 1; column <= 8; ++column) {
        // The cast brings a char that may be signed back to 0 to 255, the range of the glyph
        // codes.
        EXPECT_TRUE(
            cellShowsGlyph(screen().page, 2, column, static_cast<std::uint8_t>(codes[column - 1])))
            << column;
    }
}

TEST_F(ConsoleTest, WritingACharacterInGraphicsModeReplacesItsWholeCell) {
    console().setGraphicsMode();
    // These pixels fill exactly the cell of row 3, column 2. A glyph merely added to the page
    // would leave them set under the blank.
    for (int x = 8; x < 16; ++x) {
        for (int y = 16; y < 24; ++y) {
            console().plotPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                testing::kTestSite);
        }
    }
    console().moveCursor(3, 2, testing::kTestSite);
    console().printText(" ");
    EXPECT_EQ(setPixels(screen().page), PixelSet{});
    // The blank moved the cursor to column 3, so it goes back to write into the same cell.
    console().moveCursor(3, 2, testing::kTestSite);
    console().printText("A");
    EXPECT_TRUE(cellShowsGlyph(screen().page, 3, 2, 'A'));
}

// ---- The fit rule ----

TEST_F(ConsoleTest, PrintTextStartsOnTheNextRowWhenTheItemDoesNotFit) {
    struct Case {
        int column;
        std::size_t length;
        int startRow;
        int startColumn;
    };
    // An item fits if it ends in column 80 or before: from column 76 five characters do, from 77
    // they do not. An item longer than a row, such as 100 characters from column 1, starts where
    // it is, since a new row would give it no more space. An empty item does not move the cursor.
    for (const Case c :
         {Case{77, 5, 6, 1}, Case{76, 5, 5, 76}, Case{1, 80, 5, 1}, Case{1, 100, 5, 1},
          Case{2, 80, 6, 1}, Case{80, 1, 5, 80}, Case{80, 2, 6, 1}, Case{40, 41, 5, 40},
          Case{40, 42, 6, 1}, Case{79, 0, 5, 79}}) {
        ViewerHarness fresh;
        fresh.console.moveCursor(5, c.column, testing::kTestSite);
        const std::string item(c.length, 'q');
        fresh.console.printText(item);
        const std::string label = std::to_string(c.column) + "+" + std::to_string(c.length);
        if (c.length > 0) {
            EXPECT_EQ(fresh.screen().cell(c.startRow, c.startColumn), 'q') << label;
            // The cell before the start must be blank, which pins down the first character. For a
            // start in column 1 that cell is column 80 of the row above.
            const int before = c.startColumn == 1 ? 80 : c.startColumn - 1;
            const int beforeRow = c.startColumn == 1 ? c.startRow - 1 : c.startRow;
            EXPECT_EQ(fresh.screen().cell(beforeRow, before), ' ') << label;
        }
        // The cursor stays after the last character.
        const int end = (c.startColumn - 1) + static_cast<int>(c.length);
        // Counted in cells from the start of the row: 5 characters from column 76 give 75 + 5 =
        // 80, so one row further down, column 1. For 100 characters from column 1 it is the next
        // row, column 21.
        const auto expected = std::make_pair(c.startRow + end / 80, end % 80 + 1);
        EXPECT_EQ(std::make_pair(fresh.screen().cursorRow, fresh.screen().cursorColumn), expected)
            << label;
    }
}

TEST_F(ConsoleTest, FiveCharactersFromColumnSeventySevenStartTheNextRow) {
    console().moveCursor(5, 77, testing::kTestSite);
    console().printText("ABCDE");
    EXPECT_EQ(harness.row(5), rowWith(""));
    EXPECT_EQ(harness.row(6), rowWith("ABCDE"));
    EXPECT_EQ(cursor(), std::make_pair(6, 6));
}

TEST_F(ConsoleTest, FiveCharactersFromColumnSeventySixFillTheRowAndLeaveTheCursorBelow) {
    console().moveCursor(5, 76, testing::kTestSite);
    console().printText("ABCDE");
    EXPECT_EQ(harness.row(5), rowWith("ABCDE", 76));
    EXPECT_EQ(harness.row(6), rowWith(""));
    EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

TEST_F(ConsoleTest, TheFitRuleAppliesToEachItemNotToTheCharactersInside) {
    console().moveCursor(5, 75, testing::kTestSite);
    console().printText("ab");
    // Taken together, both items still fill columns 75 to 80 exactly, so the cursor is already on
    // row 6 for the next item.
    console().printText("cdef");  // needs 4 columns, 4 are left
    EXPECT_EQ(harness.row(5), rowWith("abcdef", 75));
    console().printText("gh");  // column 1 of row 6: fits
    EXPECT_EQ(harness.row(6), rowWith("gh"));
}

TEST_F(ConsoleTest, PrintLineFitsThenEndsTheLine) {
    console().moveCursor(5, 78, testing::kTestSite);
    // Three columns are left for four characters, so the text moves to row 6 and the line end then
    // leads to row 7.
    console().printLine("abcd");
    EXPECT_EQ(harness.row(5), rowWith(""));
    EXPECT_EQ(harness.row(6), rowWith("abcd"));
    EXPECT_EQ(cursor(), std::make_pair(7, 1));
}

TEST_F(ConsoleTest, PrintNumberFitsTheNumberTextWithItsTrailingBlank) {
    console().moveCursor(5, 78, testing::kTestSite);
    console().printNumber(1);  // " 1 ": three columns, three are left
    // Column 77 was not written; the number takes columns 78 to 80 with its digit in 79. The
    // trailing blank fills the row and so moves the cursor on.
    EXPECT_EQ(harness.row(5), rowWith("  1 ", 77));
    EXPECT_EQ(cursor(), std::make_pair(6, 1));

    console().moveCursor(8, 79, testing::kTestSite);
    console().printNumber(1);  // two columns left: starts on row 9
    EXPECT_EQ(harness.row(8), rowWith(""));
    EXPECT_EQ(harness.row(9), rowWith(" 1 "));
    EXPECT_EQ(cursor(), std::make_pair(9, 4));
}

TEST_F(ConsoleTest, ThePromptOfALineInputIsNotFitted) {
    // The return key is queued beforehand, so that the line input finds its end.
    harness.keys.type("\r");
    console().moveCursor(5, 75, testing::kTestSite);
    console().readText("Prompt? ");
    // The prompt has 8 characters and only 6 columns are left. As a printed item it would move to
    // row 6 whole; as a prompt it is split after column 80.
    EXPECT_EQ(harness.row(5), rowWith("Prompt", 75));
    EXPECT_EQ(harness.row(6), rowWith("? "));
}

// ---- Number text ----

TEST_F(ConsoleTest, NumberTextIsASignCharacterThenThePlainDigits) {
    struct Case {
        double number;
        const char* text;
    };
    // Zero and positive numbers get a blank in the place of the sign. Large values stay plain
    // digits without exponent, and negative zero reads as zero, so the sign must come from the
    // value and not from the sign bit.
    for (const Case c :
         {Case{0, " 0"}, Case{1, " 1"}, Case{10, " 10"}, Case{32, " 32"}, Case{65535, " 65535"},
          Case{1234567, " 1234567"}, Case{9999999, " 9999999"}, Case{-0.0, " 0"}}) {
        EXPECT_EQ(numberText(c.number), c.text) << c.number;
    }
    // A minus takes the place of the blank, so the digits still start at index 1.
    EXPECT_EQ(numberText(-5).front(), '-');
    EXPECT_EQ(numberText(-5).find('5'), 1U);
}

TEST_F(ConsoleTest, PrintNumberOfOneAfterTheScreenLabelTakesThreeColumns) {
    console().moveCursor(25, 1, testing::kTestSite);
    console().printText("Screen: ");
    console().printNumber(1);
    // The label ends in column 8 and the number adds its own leading blank in column 9. That puts
    // the digit in column 10 and the trailing blank in 11.
    EXPECT_EQ(harness.row(25), rowWith("Screen:  1 "));
    EXPECT_EQ(screen().cell(25, 10), '1');
    EXPECT_EQ(cursor(), std::make_pair(25, 12));

    console().moveCursor(25, 1, testing::kTestSite);
    console().printText("Screen: ");
    console().printNumber(10);
    EXPECT_EQ(harness.row(25), rowWith("Screen:  10 "));
    EXPECT_EQ(cursor(), std::make_pair(25, 13));
}

// ---- plotPoint ----

TEST_F(ConsoleTest, PlotPointSetsPixelsOnThePageAndSkipsPointsOutsideIt) {
    console().setGraphicsMode();
    struct Case {
        std::int16_t x;
        std::int16_t y;
        bool drawn;
    };
    PixelSet expected;
    // The drawn cases are the four corners and the middle. The others include the first position
    // past each edge and extremes of the 16-bit range; none may wrap onto the page, as (640, 0)
    // would if it became (0, 1).
    for (const Case c :
         {Case{0, 199, true}, Case{0, 0, true}, Case{639, 0, true}, Case{639, 199, true},
          Case{320, 100, true}, Case{640, 0, false}, Case{0, 200, false}, Case{-1, 0, false},
          Case{0, -1, false}, Case{32767, 32767, false}, Case{-32768, 5, false}}) {
        console().plotPoint(c.x, c.y, testing::kTestSite);
        if (c.drawn) {
            expected.emplace(c.x, c.y);
        }
    }
    // The whole page is compared, so a stray pixel from a skipped point would show up.
    EXPECT_EQ(setPixels(screen().page), expected);
}

TEST_F(ConsoleTest, PlotPointAtTheBottomLeftSetsThatPixelAndNoOther) {
    console().setGraphicsMode();
    console().plotPoint(0, 199, testing::kTestSite);
    EXPECT_EQ(setPixels(screen().page), (PixelSet{{0, 199}}));
    console().plotPoint(0, 199, testing::kTestSite);  // colour 1 stays colour 1
    EXPECT_EQ(setPixels(screen().page), (PixelSet{{0, 199}}));
}

TEST_F(ConsoleTest, PlotPointInTextModeFailsWithIllegalFunctionCall) {
    // The cursor stands in the middle of row 3, so the report is expected at the start of row 4.
    console().moveCursor(3, 40, testing::kTestSite);
    const auto end = harness.runUntilEnd([&] { console().plotPoint(0, 0, testing::kTestSite); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Failure);
    EXPECT_TRUE(isReportRow(harness.row(4), "Illegal function call")) << harness.row(4);
    EXPECT_EQ(screen().mode, ScreenMode::Text);
}

TEST_F(ConsoleTest, PlotPointOutsideThePageInGraphicsModeIsNoFailure) {
    console().setGraphicsMode();
    // The same kind of call that fails in text mode is accepted here: the mode decides about
    // failure, while a position outside the page is only skipped.
    const auto end = harness.runUntilEnd([&] {
        console().plotPoint(640, 0, testing::kTestSite);
        console().plotPoint(0, 200, testing::kTestSite);
    });
    EXPECT_FALSE(end.has_value());
}

// ---- pollKey ----

TEST_F(ConsoleTest, PollKeyReturnsTheEmptyTextAtOnceWhenNoKeyWaits) {
    EXPECT_EQ(console().pollKey(), Key{});
    // A wait count of zero shows that the poll did not fall back on waiting for a key.
    EXPECT_EQ(harness.keys.waitCount(), 0);
}

TEST_F(ConsoleTest, PollKeyGivesOrdinaryKeysAsOneCharacterAndExtendedKeysAsTwo) {
    harness.keys.press(Key::extended(scan::kLeft))
        .press(textOf(kEscape))
        .type("\r\b a")
        .press(Key::extended(scan::kF1));
    // An extended key is a zero character followed by its scan code, again built from characters
    // because of the zero. The empty text at the end shows that the queue is used up and no key
    // came twice.
    const std::vector<KeyText> expected{std::string{'\0', '\x4b'}, "\x1b", "\r", "\b", " ", "a",
                                        std::string{'\0', '\x3b'}, ""};
    for (const KeyText& key : expected) {
        EXPECT_EQ(console().pollKey(), key);
    }
}

TEST_F(ConsoleTest, PollKeyEchoesNothingAndShowsNoCursor) {
    console().moveCursor(7, 7, testing::kTestSite);
    harness.keys.type("xyz");
    console().pollKey();
    console().pollKey();
    EXPECT_EQ(harness.row(7), rowWith(""));
    EXPECT_EQ(cursor(), std::make_pair(7, 7));
    EXPECT_FALSE(screen().cursorVisible);
}

TEST_F(ConsoleTest, ABreakOutsideALineInputMakesTheNextPollReturnCodeThreeOnce) {
    harness.keys.pressBreak().type("a");
    const auto end = harness.runUntilEnd([&] {
        // The break is delivered in its turn before the queued a and does not end the run. The
        // third poll is empty, so the break is not reported again.
        EXPECT_EQ(console().pollKey(), textOf(kCtrlC));
        EXPECT_EQ(console().pollKey(), "a");
        EXPECT_EQ(console().pollKey(), "");
    });
    EXPECT_FALSE(end.has_value());
}

TEST_F(ConsoleTest, WaitForKeyGivesCodeThreeForABreak) {
    harness.keys.pressBreak();
    EXPECT_EQ(console().waitForKey(), textOf(kCtrlC));
    // With the break consumed and no key left in the script, a further wait throws instead of
    // blocking the test.
    EXPECT_THROW(console().waitForKey(), ScriptExhausted);
}

}  // namespace
}  // namespace vyne
