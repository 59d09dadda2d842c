// The display with a pixel protocol: what it asks the protocol to draw, and
// when it has the drawing removed.
#include "host/terminal/terminal_display.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "model/font8x8.h"
#include "support/glyph_drawing.h"

namespace vyne::host {
namespace {

using testing::drawGlyph;

// Drives a TerminalDisplay whose pixel protocol is a recorder, so the tests can check what is
// drawn and erased without any image bytes. A test changes a ScreenModel and presents it; the
// display hands the changed area to the protocol, whose marker strings land in the same output as
// the text, so their order there shows what goes over what. The recorded rects and the output are
// emptied before a present, but the count of erasures runs on through a test. Calls that bypass
// the present helper, such as a resize, need the rects emptied by hand.
constexpr std::string_view kErased{"<erased>"};
constexpr std::string_view kDrawn{"<drawn>"};

// Records each rect it is asked to draw and the cursor position the display
// put before it.
class RecordingProtocol : public PixelProtocol {
public:
    struct Drawing {
        std::array<int, 4> rect;  // first row, last row, first column, last column
        int cellWidth;
        int cellHeight;
    };

    // Keeps references into the fixture, since the recorder itself is handed over to the display's
    // renderer and the tests cannot reach it afterwards.
    explicit RecordingProtocol(std::vector<Drawing>& drawings, int& erasures,
                               bool coversCursor = false)
        : drawings_(drawings), erasures_(erasures), coversCursor_(coversCursor) {}

    std::string_view name() const override { return "recording"; }
    bool coversCursor() const override { return coversCursor_; }
    // Returns a marker in place of an image; the page is ignored, so the tests see where something
    // was drawn but not its contents.
    std::string draw(const GraphicsPage& /*page*/, CellRect rect, CellPixels cell) override {
        drawings_.push_back({{rect.firstRow, rect.lastRow, rect.firstColumn, rect.lastColumn},
                             cell.width,
                             cell.height});
        return std::string{kDrawn};
    }
    std::string erase() override {
        ++erasures_;
        return std::string{kErased};
    }

private:
    std::vector<Drawing>& drawings_;
    int& erasures_;
    bool coversCursor_;
};

class PixelDisplay : public ::testing::Test {
protected:
    // These three come before the display because its initializer passes on references to the
    // first two and its output lambda appends to the third; the reverse order of destruction keeps
    // them alive as long as the display.
    std::vector<RecordingProtocol::Drawing> drawings;
    int erasures = 0;
    std::string out;
    // The window reports 0 by 0 pixels, so the cell size of 10 by 20 given here is the one the
    // first drawings are expected to carry.
    TerminalDisplay display{
        [this](std::string_view bytes) { out += bytes; }, Charset::Utf8,
        makePixelRenderer(std::make_unique<RecordingProtocol>(drawings, erasures), Charset::Utf8),
        CellPixels{10, 20}, WindowSize{25, 80, 0, 0}};

    static ScreenModel graphics() {
        ScreenModel screen;
        screen.mode = ScreenMode::Graphics;
        return screen;
    }

    void present(const ScreenModel& screen) { presentOn(display, screen); }

    // Presents screen on one display, with only what that draws recorded.
    void presentOn(TerminalDisplay& on, const ScreenModel& screen) {
        drawings.clear();
        out.clear();
        on.present(screen);
    }
};

TEST_F(PixelDisplay, FirstGraphicsScreenDrawsRowsOneTo24AndThePromptLineAsText) {
    ScreenModel screen = graphics();
    drawGlyph(screen, 25, 1, 'Q');
    present(screen);
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 24, 1, 80}));
    EXPECT_EQ(drawings[0].cellWidth, 10);
    EXPECT_EQ(drawings[0].cellHeight, 20);
    const std::size_t prompt = out.find("\x1b[25;1H");
    ASSERT_NE(prompt, std::string::npos);
    EXPECT_NE(out.find('Q', prompt), std::string::npos) << "the prompt line's glyph as a character";
    EXPECT_LT(out.find('Q'), out.find(kDrawn)) << "characters first, the images over them";
}

TEST_F(PixelDisplay, ATypedCharacterDrawsOnlyItsCell) {
    ScreenModel screen = graphics();
    present(screen);
    drawGlyph(screen, 1, 23, 'a');
    present(screen);
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 1, 23, 23}));
}

TEST_F(PixelDisplay, ACharacterTypedOnThePromptLineIsWrittenNotDrawn) {
    ScreenModel screen = graphics();
    present(screen);
    out.clear();
    drawGlyph(screen, 25, 18, 'Q');
    present(screen);
    EXPECT_TRUE(drawings.empty());
    EXPECT_NE(out.find("\x1b[25;18H"), std::string::npos);
    EXPECT_NE(out.find('Q'), std::string::npos);
}

TEST_F(PixelDisplay, ChangedRowsFarApartAreDrawnApart) {
    ScreenModel screen = graphics();
    present(screen);
    drawGlyph(screen, 1, 1, 'F');
    drawGlyph(screen, 24, 79, 'x');
    present(screen);
    // One rect around both changes would span rows 1 to 24 and columns 1 to 79, nearly the whole
    // page; two single cells are sent instead.
    ASSERT_EQ(drawings.size(), 2U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 1, 1, 1}));
    EXPECT_EQ(drawings[1].rect, (std::array{24, 24, 79, 79}));
}

TEST_F(PixelDisplay, AClearedPageClearsTheTerminalInsteadOfDrawingBlanks) {
    ScreenModel screen = graphics();
    drawGlyph(screen, 1, 1, 'F');
    present(screen);
    // A fresh blank page differs from the last one only at row 1, column 1, yet the answer is an
    // erasure, not a blank rect. The count of 1 also shows that the first page needed none.
    present(graphics());
    EXPECT_TRUE(drawings.empty());
    EXPECT_EQ(erasures, 1);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
}

// Where an image can hide the cursor (sixel in some terminals), the cell
// under it is written as its character, and drawn again once the cursor
// has left it: a terminal may have blanked it.
class CursorCoveringDisplay : public PixelDisplay {
protected:
    TerminalDisplay covering{[this](std::string_view bytes) { out += bytes; }, Charset::Utf8,
                             makePixelRenderer(std::make_unique<RecordingProtocol>(
                                                   drawings, erasures, /*coversCursor=*/true),
                                               Charset::Utf8),
                             CellPixels{8, 16}, WindowSize{25, 80, 0, 0}};

    void presentCovering(const ScreenModel& screen) { presentOn(covering, screen); }
};

TEST_F(CursorCoveringDisplay, TheCellTheCursorLeavesIsDrawnAgain) {
    ScreenModel screen = graphics();
    drawGlyph(screen, 1, 1, 'F');
    screen.cursorVisible = true;
    screen.cursorRow = 1;
    screen.cursorColumn = 23;
    presentCovering(screen);
    // The cursor is put at row 1, column 23, then colours are reset, bright white is set on
    // palette colour 16, and a space is written.
    EXPECT_NE(out.find("\x1b[1;23H\x1b[0;97;48;5;16m "), std::string::npos)
        << "the blank under the cursor written as a character";
    screen.cursorColumn = 22;
    // Moving from column 23 to 22 leaves 23 to be drawn; hiding the cursor afterwards leaves 22,
    // although the page itself stays the same.
    presentCovering(screen);
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 1, 23, 23}));
    screen.cursorVisible = false;
    presentCovering(screen);
    ASSERT_EQ(drawings.size(), 1U) << "hidden: its cell too";
    EXPECT_EQ(drawings[0].rect, (std::array{1, 1, 22, 22}));
}

// The recorder says here that it does not cover the cursor, so the same move from column 23 to 22
// costs no drawing.
TEST_F(PixelDisplay, WhereImagesLeaveTheCursorAloneNoCellIsDrawnForIt) {
    ScreenModel screen = graphics();
    screen.cursorVisible = true;
    screen.cursorRow = 1;
    screen.cursorColumn = 23;
    present(screen);
    screen.cursorColumn = 22;
    present(screen);
    EXPECT_TRUE(drawings.empty());
}

TEST_F(PixelDisplay, AnUnchangedPageIsNotDrawnAgain) {
    ScreenModel screen = graphics();
    drawGlyph(screen, 3, 3, 'q');
    present(screen);
    screen.cursorVisible = true;
    present(screen);
    EXPECT_TRUE(drawings.empty());
}

TEST_F(PixelDisplay, BackToTextModeErasesTheDrawingAndWritesText) {
    present(graphics());
    ScreenModel text;
    text.cell(7, 34) = 'V';
    present(text);
    EXPECT_EQ(erasures, 1);
    EXPECT_TRUE(drawings.empty());
    // The erasure has to come first in the output, or it could take the new text with it.
    EXPECT_LT(out.find(kErased), out.find('V'));
}

TEST_F(PixelDisplay, TextModeNeverDraws) {
    ScreenModel text;
    text.cell(1, 1) = 'x';
    present(text);
    text.cell(1, 2) = 'y';
    present(text);
    EXPECT_TRUE(drawings.empty());
    EXPECT_EQ(erasures, 0);
}

TEST_F(PixelDisplay, ResizeDrawsEverythingAgainWithTheNewCellSize) {
    ScreenModel screen = graphics();
    present(screen);
    drawings.clear();
    // The cell size is worked out anew from the window: 1200 / 100 = 12 wide and 720 / 30 = 24
    // high. The drawn part stays 24 rows by 80 columns although the window now has room for more.
    display.resize(WindowSize{30, 100, 1200, 720});
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 24, 1, 80}));
    EXPECT_EQ(drawings[0].cellWidth, 12);
    EXPECT_EQ(drawings[0].cellHeight, 24);
    EXPECT_EQ(erasures, 1) << "the old drawing goes first";
}

// A window size may hold padding, so a cell size the terminal told is kept
// over a resize, and the terminal is asked again; its answer redraws the
// page where the size changed (a new font).
TEST_F(PixelDisplay, ACellSizeTheTerminalToldIsKeptOverAResizeAndAskedAgain) {
    display.cellSizeAnswered(CellPixels{10, 20});
    ScreenModel screen = graphics();
    present(screen);
    drawings.clear();
    out.clear();
    // By the window alone a cell would be 724 / 80 = 9 wide and 454 / 25 = 18 high, with 4 pixels
    // left over each way; the told 10 by 20 must win.
    display.resize(WindowSize{25, 80, 80 * 9 + 4, 25 * 18 + 4});
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].cellWidth, 10);
    EXPECT_EQ(drawings[0].cellHeight, 20);
    EXPECT_NE(out.find("\x1b[16t"), std::string::npos) << "the cell size asked again";

    drawings.clear();
    display.cellSizeAnswered(CellPixels{10, 20});
    EXPECT_TRUE(drawings.empty()) << "the same size draws nothing";

    display.cellSizeAnswered(CellPixels{12, 24});
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 24, 1, 80}));
    EXPECT_EQ(drawings[0].cellWidth, 12);
    EXPECT_EQ(drawings[0].cellHeight, 24);
}

TEST_F(PixelDisplay, TooSmallErasesTheDrawingAndDrawsNothingUntilLargeEnough) {
    ScreenModel screen = graphics();
    present(screen);
    drawings.clear();
    // One column short of the 80 the page needs; a present is still accepted meanwhile but draws
    // nothing.
    display.resize(WindowSize{25, 79, 0, 0});
    EXPECT_EQ(erasures, 1);
    drawGlyph(screen, 2, 2, 'z');
    present(screen);
    EXPECT_TRUE(drawings.empty());
    display.resize(WindowSize{25, 80, 0, 0});
    // The resize alone brings the whole page back, with no further present.
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 24, 1, 80}));
}

TEST_F(PixelDisplay, BeepIsTheBell) {
    display.beep();
    EXPECT_EQ(out, "\a");
}

}  // namespace
}  // namespace vyne::host
