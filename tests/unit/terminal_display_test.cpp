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

    explicit RecordingProtocol(std::vector<Drawing>& drawings, int& erasures)
        : drawings_(drawings), erasures_(erasures) {}

    std::string_view name() const override { return "recording"; }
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
};

class PixelDisplay : public ::testing::Test {
protected:
    std::vector<RecordingProtocol::Drawing> drawings;
    int erasures = 0;
    std::string out;
    TerminalDisplay display{[this](std::string_view bytes) { out += bytes; }, Charset::Utf8,
                            std::make_unique<RecordingProtocol>(drawings, erasures),
                            CellPixels{10, 20}, WindowSize{25, 80, 0, 0}};

    static ScreenModel graphics() {
        ScreenModel screen;
        screen.mode = ScreenMode::Graphics;
        return screen;
    }

    void present(const ScreenModel& screen) {
        drawings.clear();
        out.clear();
        display.present(screen);
    }
};

TEST_F(PixelDisplay, FirstGraphicsScreenDrawsTheWholeGridFromItsCorner) {
    present(graphics());
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 25, 1, 80}));
    EXPECT_EQ(drawings[0].cellWidth, 10);
    EXPECT_EQ(drawings[0].cellHeight, 20);
    EXPECT_NE(out.find("\x1b[1;1H" + std::string{kDrawn}), std::string::npos);
}

TEST_F(PixelDisplay, ATypedCharacterDrawsOnlyItsCell) {
    ScreenModel screen = graphics();
    present(screen);
    drawGlyph(screen, 25, 18, 'a');
    present(screen);
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{25, 25, 18, 18}));
    EXPECT_NE(out.find("\x1b[25;18H" + std::string{kDrawn}), std::string::npos)
        << "drawn from the rect's top-left cell";
}

TEST_F(PixelDisplay, ChangedRowsFarApartAreDrawnApart) {
    ScreenModel screen = graphics();
    present(screen);
    drawGlyph(screen, 1, 1, 'F');
    drawGlyph(screen, 25, 79, 'x');
    present(screen);
    ASSERT_EQ(drawings.size(), 2U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 1, 1, 1}));
    EXPECT_EQ(drawings[1].rect, (std::array{25, 25, 79, 79}));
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
    display.resize(WindowSize{30, 100, 1200, 720});
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 25, 1, 80}));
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
    EXPECT_EQ(drawings[0].rect, (std::array{1, 25, 1, 80}));
    EXPECT_EQ(drawings[0].cellWidth, 12);
    EXPECT_EQ(drawings[0].cellHeight, 24);
}

TEST_F(PixelDisplay, TooSmallErasesTheDrawingAndDrawsNothingUntilLargeEnough) {
    ScreenModel screen = graphics();
    present(screen);
    drawings.clear();
    display.resize(WindowSize{25, 79, 0, 0});
    EXPECT_EQ(erasures, 1);
    drawGlyph(screen, 2, 2, 'z');
    present(screen);
    EXPECT_TRUE(drawings.empty());
    display.resize(WindowSize{25, 80, 0, 0});
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0].rect, (std::array{1, 25, 1, 80}));
}

TEST_F(PixelDisplay, BeepIsTheBell) {
    display.beep();
    EXPECT_EQ(out, "\a");
}

}  // namespace
}  // namespace vyne::host
