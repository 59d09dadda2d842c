// The viewer's screens as a terminal shows them: the banner, the prompts and
// the line editor, a picture in symbols, a listing, typed-ahead keys and
// resizing.
#include <gtest/gtest.h>

#include "e2e/screen_rows.h"
#include "e2e/vyne_run.h"
#include "support/repeated_text.h"

namespace vyne::e2e {
namespace {

using testing::repeat;

// Row 25 holding the file prompt and an answer, blank to the end.
std::string promptRow(std::string_view answer) {
    return paddedRow(std::string{kFilePrompt} + std::string{answer});
}

TEST(Screens, BannerStandsCellByCellAboveTheFilePrompt) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt()) << vyne->row(25);
    struct Piece {
        int row;
        int column;
        std::string text;
    };
    const std::vector<Piece> pieces{
        {5, 25, "╔" + repeat("═", 20) + "╗"},
        {6, 25, "║" + blanks(20) + "║"},
        {7, 25, "║" + blanks(8) + "Vyne" + blanks(8) + "║"},
        {8, 25, "║" + blanks(20) + "║"},
        {9, 25, "║" + blanks(6) + "Vers 1.24" + blanks(5) + "║"},
        {10, 25, "║" + blanks(20) + "║"},
        {11, 25, "╚" + repeat("═", 20) + "╝"},
        {13, 22, "KRT-4410 Fax View Test Program"},
        {15, 35, "by:"},
        {17, 27, "T. Parel, 10-07-88"},
        {4, 1, blanks(80)},
        {12, 1, blanks(80)},
        {18, 1, blanks(80)},
    };
    for (const Piece& piece : pieces) {
        EXPECT_EQ(vyne->text(piece.row, piece.column, 80).substr(0, piece.text.size()), piece.text)
            << "row " << piece.row << ", column " << piece.column;
    }
    EXPECT_TRUE(vyne->alternateScreen());
}

TEST(Screens, TextIsLightGreyOnBlack) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    for (const auto& [row, column] : {std::pair{5, 25}, std::pair{13, 22}, std::pair{1, 1}}) {
        const VTermScreenCell cell = vyne->screenCell(row, column);
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg)) << row << "," << column;
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg)) << row << "," << column;
        EXPECT_EQ(cell.fg.indexed.idx, 7);
        // Colour 16 of the 256, black in every palette (colour 0 is often a grey).
        EXPECT_EQ(cell.bg.indexed.idx, 16);
    }
}

TEST(Screens, CursorShowsOnlyWhileALineIsRead) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    ASSERT_TRUE(vyne->waitUntil([&] { return vyne->cursorVisible(); }));
    EXPECT_EQ(vyne->cursor().row, 25);
    EXPECT_EQ(vyne->cursor().col, static_cast<int>(kFilePrompt.size()) + 1);
    vyne->type("\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kHelpPrompt));
    EXPECT_TRUE(vyne->waitUntil([&] { return !vyne->cursorVisible(); }));
}

TEST(Screens, LineEditorKeysEditTheAnswer) {
    struct Step {
        std::string keys;
        std::string answer;  // what row 25 then shows after the prompt
    };
    const std::vector<Step> steps{
        {"abcd", "abcd"},
        {std::string{kLeft} + std::string{kLeftInKeypadMode} + std::string{kDelete}, "abd"},
        {std::string{kEndInKeypadMode} + "e", "abde"},
        {std::string{kBackspace}, "abd"},
        {std::string{kUp}, "abd"},  // refused with a beep
        {std::string{kEscape}, ""},
        {"xy", "xy"},
    };
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    for (const Step& step : steps) {
        vyne->type(step.keys);
        EXPECT_TRUE(vyne->waitUntil([&] { return vyne->row(25) == promptRow(step.answer); }))
            << "after " << ::testing::PrintToString(step.keys) << ": " << vyne->row(25);
    }
    EXPECT_NE(vyne->output().find('\a'), std::string::npos) << "Up at a line prompt beeps";
}

TEST(Screens, PictureShowsAsBlockSymbols) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type(std::string{kPictureName} + "\r");
    ASSERT_TRUE(vyne->waitForText(1, 1, kFormatPrompt)) << vyne->row(1);
    vyne->type("\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause)) << vyne->row(25);
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(vyne->text(row, 2, 2), "██") << "row " << row;
        EXPECT_EQ(vyne->text(row, 4, 77), blanks(77)) << "row " << row;
    }
    EXPECT_EQ(vyne->text(8, 1, 80), blanks(80));
    vyne->type(" ");
    EXPECT_TRUE(vyne->waitForText(25, 1, "End [PIC.FAX] Do you want to see another file (Y/N)? "))
        << vyne->row(25);
    EXPECT_EQ(vyne->text(3, 2, 2), "██") << "the picture stays behind the end prompt";
}

// KYBD: at the file prompt, Return at "Format?": the screen is cleared
// before the decoder waits for the first key, and stays so.
TEST(Screens, TheKeyboardAsTheFileIsReadOnAClearedScreen) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("KYBD:\r");
    ASSERT_TRUE(vyne->waitForText(1, 1, kFormatPrompt)) << vyne->row(1);
    vyne->type("\r");
    EXPECT_TRUE(vyne->waitUntil([&] { return writtenRows(*vyne, 25).empty(); })) << vyne->row(1);
    ASSERT_TRUE(vyne->waitUntilSettled());
    EXPECT_EQ(writtenRows(*vyne, 25), std::vector<std::string>{}) << "the screen stays cleared";
}

TEST(Screens, EmptyAnswerShowsHelpThenTheListing) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kHelpPrompt)) << vyne->row(25);
    vyne->type("\r");
    ASSERT_TRUE(vyne->waitForText(1, 1, kPictureEntry)) << vyne->row(1);
    EXPECT_TRUE(vyne.atFilePrompt()) << vyne->row(25);
    EXPECT_EQ(vyne->text(2, 1, 80), blanks(80));
}

TEST(Screens, KeysTypedBeforeStartUpAreKept) {
    VyneRun vyne;
    vyne->type("\rx");  // empty answer, then a key for the help prompt
    ASSERT_TRUE(vyne->waitForText(1, 1, kPictureEntry)) << vyne->row(1);
    EXPECT_TRUE(vyne.atFilePrompt()) << vyne->row(25);
}

TEST(Screens, KeysTypedAheadOfThePromptsAreKept) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type(std::string{kPictureName} + "\r\r ");
    EXPECT_TRUE(vyne->waitForText(25, 1, "End [PIC.FAX]")) << vyne->row(25);
    EXPECT_EQ(vyne->text(1, 2, 2), "██");
}

TEST(Screens, TooSmallTerminalShowsANoticeAndKeepsTheKeysTyped) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("ab");
    ASSERT_TRUE(vyne->waitUntil([&] { return vyne->row(25) == promptRow("ab"); }));

    vyne->resize(20, 60);
    ASSERT_TRUE(vyne->waitForScreenText("80 x 25")) << vyne->row(1);
    vyne->type("cd");
    vyne->readFor(200ms);
    EXPECT_FALSE(vyne->screenContains(std::string{kFilePrompt}));

    vyne->resize(25, 80);
    EXPECT_TRUE(vyne->waitUntil([&] { return vyne->row(25) == promptRow("abcd"); }))
        << vyne->row(25);
    EXPECT_EQ(vyne->text(7, 34, 4), "Vyne") << "the whole screen is drawn again";
    EXPECT_FALSE(vyne->screenContains("80 x 25"));
}

TEST(Screens, StartedTooSmallAsksTheTerminalToGrow) {
    VyneRun vyne(Launch::ofSize(24, 80));
    ASSERT_TRUE(vyne->waitForScreenText("80 x 25"));
    EXPECT_NE(vyne->output().find("\x1b[8;25;80t"), std::string::npos);
    vyne->resize(25, 80);
    EXPECT_TRUE(vyne.atFilePrompt()) << vyne->row(25);
    EXPECT_EQ(vyne->text(7, 34, 4), "Vyne");
}

TEST(Screens, EveryResizeRedrawsTheWholeScreen) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    const std::size_t before = vyne->output().size();
    vyne->resize(30, 100);
    // What the program writes after the resize shows the whole screen by itself.
    const auto redrawn = [&] {
        return replayScreen(std::string_view{vyne->output()}.substr(before), 30, 100);
    };
    ASSERT_TRUE(vyne->waitUntil([&] { return redrawn()[24].starts_with(kFilePrompt); }));
    const std::vector<std::string> screen = redrawn();
    EXPECT_EQ(screen[4], blanks(24) + "╔" + repeat("═", 20) + "╗" + blanks(54));
    EXPECT_EQ(screen[6], blanks(24) + "║" + blanks(8) + "Vyne" + blanks(8) + "║" + blanks(54));
}

TEST(Screens, OutsideUtf8TheGlyphsHaveAsciiStandInsAndInputIsLatin1) {
    Launch launch;
    launch.locale = "C";
    VyneRun vyne(launch);
    ASSERT_TRUE(vyne.atFilePrompt()) << vyne->row(25);
    EXPECT_EQ(vyne->text(5, 25, 1), "+");
    EXPECT_EQ(vyne->text(6, 25, 1), "|");
    EXPECT_EQ(vyne->text(11, 46, 1), "+");
    EXPECT_EQ(vyne->text(7, 34, 4), "Vyne");
    for (int row = 1; row <= 25; ++row) {
        for (const unsigned char byte : vyne->row(row)) {
            EXPECT_LT(byte, 0x80U) << "row " << row;
        }
    }
    vyne->type("\xe9t\xe9");  // "été" in Latin-1, echoed without accents
    EXPECT_TRUE(vyne->waitUntil([&] { return vyne->row(25) == promptRow("ete"); }))
        << vyne->row(25);
}

}  // namespace
}  // namespace vyne::e2e
