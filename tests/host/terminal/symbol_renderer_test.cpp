#include "host/terminal/symbol_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "model/font8x8.h"
#include "support/glyph_drawing.h"

namespace vyne::host {
namespace {

constexpr char32_t kBlank = U' ';
constexpr char32_t kFullBlock = U'█';
constexpr CellRect kWholeGrid{};

// The tests mostly draw a glyph's pixels alone and leave the grid blank:
// the renderer must tell the character from the page, as it must for pixels
// the decoder drew.
using testing::drawGlyphPixels;

ScreenModel graphicsScreen() {
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    return screen;
}

TerminalGrid render(const ScreenModel& screen, Charset charset = Charset::Utf8) {
    SymbolRenderer renderer(charset);
    TerminalGrid grid;
    renderer.render(screen, kWholeGrid, grid);
    return grid;
}

struct GlyphCase {
    std::uint8_t code;
    char32_t shown;
};

class GlyphCell : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphCell, ComesOutAsItsCharacter) {
    ScreenModel screen = graphicsScreen();
    testing::drawGlyph(screen, 12, 40, GetParam().code);
    const TerminalGrid grid = render(screen);
    EXPECT_EQ(grid.at(12, 40).character, GetParam().shown);
    EXPECT_EQ(grid.at(12, 40).style, CellStyle::Graphics);
}

INSTANTIATE_TEST_SUITE_P(Characters, GlyphCell,
                         ::testing::Values(GlyphCase{'A', U'A'}, GlyphCase{'g', U'g'},
                                           GlyphCase{'?', U'?'}, GlyphCase{201, U'╔'},
                                           GlyphCase{205, U'═'}, GlyphCase{176, U'░'},
                                           GlyphCase{219, U'█'}));

TEST(SymbolRenderer, PixelsOfAGlyphShowItsCharacterWhateverTheGridHolds) {
    ScreenModel screen = graphicsScreen();
    screen.cell(3, 3) = ' ';
    drawGlyphPixels(screen, 3, 3, 'K');
    EXPECT_EQ(render(screen).at(3, 3).character, U'K');
}

TEST(SymbolRenderer, AGlyphMovedByOnePixelIsNoCharacter) {
    ScreenModel screen = graphicsScreen();
    screen.cell(3, 3) = 'K';
    drawGlyphPixels(screen, 3, 3, 'K', 1);
    const char32_t shown = render(screen).at(3, 3).character;
    EXPECT_NE(shown, U'K');
    EXPECT_NE(shown, kBlank);
}

TEST(SymbolRenderer, PromptTextOnAPictureStaysLegible) {
    ScreenModel screen = graphicsScreen();
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        for (int y = 0; y < 192; y += 1 + (x % 3)) {
            screen.page.setPixel(x, y);
        }
    }
    const std::string prompt = "Screen:  1";
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        drawGlyphPixels(screen, 25, static_cast<int>(i) + 1, static_cast<std::uint8_t>(prompt[i]));
    }
    const TerminalGrid grid = render(screen);
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        EXPECT_EQ(grid.at(25, static_cast<int>(i) + 1).character, static_cast<char32_t>(prompt[i]));
    }
}

// A one-pixel rule at each of the eight pixel rows of a text row.
class HorizontalRule : public ::testing::TestWithParam<int> {};

TEST_P(HorizontalRule, ShowsInEveryCellItCrosses) {
    constexpr int kRuleRow = 13;
    ScreenModel screen = graphicsScreen();
    const int y = (kRuleRow - 1) * ScreenModel::kCellSize + GetParam();
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        screen.page.setPixel(x, y);
    }
    const TerminalGrid grid = render(screen);
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        EXPECT_NE(grid.at(kRuleRow, column).character, kBlank) << "column " << column;
        EXPECT_EQ(grid.at(kRuleRow - 1, column).character, kBlank) << "column " << column;
        EXPECT_EQ(grid.at(kRuleRow + 1, column).character, kBlank) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPixelRowOfACell, HorizontalRule, ::testing::Range(0, 8));

class VerticalRule : public ::testing::TestWithParam<int> {};

TEST_P(VerticalRule, ShowsInEveryCellItCrosses) {
    constexpr int kRuleColumn = 30;
    ScreenModel screen = graphicsScreen();
    const int x = (kRuleColumn - 1) * ScreenModel::kCellSize + GetParam();
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        screen.page.setPixel(x, y);
    }
    const TerminalGrid grid = render(screen);
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        EXPECT_NE(grid.at(row, kRuleColumn).character, kBlank) << "row " << row;
        EXPECT_EQ(grid.at(row, kRuleColumn + 1).character, kBlank) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPixelColumnOfACell, VerticalRule, ::testing::Range(0, 8));

// Where a one-pixel rule crosses a one-pixel line, the cell shows both: not
// blank, and neither a bar across alone nor a bar down alone.
TEST(SymbolRenderer, CrossingOnePixelLinesBothShowWhereTheyMeet) {
    constexpr int kRow = 13;
    constexpr int kColumn = 30;
    const std::u32string kAcrossOnly = U"\u2580\u2581\u2582\u2583\u2584\u2585\u2586\u2587\u2594";
    const std::u32string kDownOnly = U"\u2589\u258a\u258b\u258c\u258d\u258e\u258f\u2590\u2595";
    for (const int across : {0, 3, 4, 7}) {
        for (const int down : {0, 3, 4, 7}) {
            ScreenModel screen = graphicsScreen();
            const int y = (kRow - 1) * ScreenModel::kCellSize + across;
            const int x = (kColumn - 1) * ScreenModel::kCellSize + down;
            for (int i = 0; i < GraphicsPage::kWidth; ++i) {
                screen.page.setPixel(i, y);
            }
            for (int i = 0; i < GraphicsPage::kHeight; ++i) {
                screen.page.setPixel(x, i);
            }
            const char32_t shown = render(screen).at(kRow, kColumn).character;
            EXPECT_NE(shown, kBlank) << "rule at " << across << ", line at " << down;
            EXPECT_EQ(kAcrossOnly.find(shown), std::u32string::npos)
                << "rule at " << across << ", line at " << down << ": the line is lost";
            EXPECT_EQ(kDownOnly.find(shown), std::u32string::npos)
                << "rule at " << across << ", line at " << down << ": the rule is lost";
        }
    }
}

TEST(SymbolRenderer, ADiagonalOnePixelLineShows) {
    ScreenModel screen = graphicsScreen();
    for (int i = 0; i < GraphicsPage::kHeight; ++i) {
        screen.page.setPixel(i + 3, i);
    }
    const TerminalGrid grid = render(screen);
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        const char32_t here = grid.at(row, row).character;
        const char32_t right = grid.at(row, row + 1).character;
        EXPECT_TRUE(here != kBlank || right != kBlank) << "row " << row;
    }
}

TEST(SymbolRenderer, AOnePixelGapThroughALitAreaShows) {
    constexpr int kGapRow = 13;
    ScreenModel screen = graphicsScreen();
    for (int y = (kGapRow - 2) * 8; y < (kGapRow + 1) * 8; ++y) {
        for (int x = 0; x < GraphicsPage::kWidth; ++x) {
            if (y != (kGapRow - 1) * 8 + 3) {
                screen.page.setPixel(x, y);
            }
        }
    }
    const TerminalGrid grid = render(screen);
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        EXPECT_NE(grid.at(kGapRow, column).character, kFullBlock) << "column " << column;
        EXPECT_EQ(grid.at(kGapRow - 1, column).character, kFullBlock) << "column " << column;
    }
}

// The 8 x 8 ordered-dither matrix: a cell of ink k / 8 lights the pixels
// whose value is below 8 k, spread with no two alike in a row.
constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

void drawHalftoneCell(ScreenModel& screen, int row, int column, int eighths) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (kBayer[y][x] < eighths * 8) {
                screen.page.setPixel((column - 1) * 8 + x, (row - 1) * 8 + y);
            }
        }
    }
}

// Halftones become shades in the order of their ink, each the shade nearest
// its share of 0, 16, 32, 48 or 64 pixels; halfway (8, 24, 40, 56) the one
// that is a texture, the darker of two textures.
TEST(SymbolRenderer, HalftonesBecomeShadesInTheOrderOfTheirInk) {
    const char32_t expected[9] = {U' ', U'░', U'░', U'▒', U'▒', U'▓', U'▓', U'▓', U'█'};
    ScreenModel screen = graphicsScreen();
    // Each level over three rows and three columns, so that every cell
    // looked at stands inside its halftone.
    for (int eighths = 0; eighths <= 8; ++eighths) {
        for (int row = 9; row <= 11; ++row) {
            for (int column = 2 + eighths * 4; column <= 4 + eighths * 4; ++column) {
                drawHalftoneCell(screen, row, column, eighths);
            }
        }
    }
    const TerminalGrid grid = render(screen);
    for (int eighths = 0; eighths <= 8; ++eighths) {
        EXPECT_EQ(grid.at(10, 3 + eighths * 4).character, expected[eighths])
            << eighths << " eighths of ink";
    }
}

TEST(SymbolRenderer, APieceOfAPictureThatLooksLikeALetterStaysAPicture) {
    ScreenModel screen = graphicsScreen();
    for (int column = 10; column <= 14; ++column) {
        drawHalftoneCell(screen, 5, column, 3);
    }
    // The pixels of an "A" amid the halftone, where no text was printed.
    for (int line = 0; line < 8; ++line) {
        screen.page.row(4 * 8 + line)[11] = 0;
    }
    drawGlyphPixels(screen, 5, 12, 'A');
    EXPECT_NE(render(screen).at(5, 12).character, U'A');
    // Among blanks it is text.
    ScreenModel text = graphicsScreen();
    drawGlyphPixels(text, 5, 12, 'A');
    EXPECT_EQ(render(text).at(5, 12).character, U'A');
}

TEST(SymbolRenderer, AsciiCharsetGivesAsciiOnly) {
    ScreenModel screen = graphicsScreen();
    drawGlyphPixels(screen, 2, 2, 'A');
    drawGlyphPixels(screen, 2, 3, 201);
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        screen.page.setPixel(x, 100);
        screen.page.setPixel(x, 150 + x % 5);
    }
    const TerminalGrid grid = render(screen, Charset::Latin1);
    EXPECT_EQ(grid.at(2, 2).character, U'A');
    EXPECT_EQ(grid.at(2, 3).character, U'+');
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            EXPECT_LT(grid.at(row, column).character, 0x7fU) << row << "," << column;
        }
    }
    EXPECT_NE(grid.at(13, 40).character, kBlank) << "the one-pixel rule at y = 100";
}

TEST(SymbolRenderer, RendersOnlyTheCellsOfTheRect) {
    ScreenModel screen = graphicsScreen();
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        for (int y = 0; y < GraphicsPage::kHeight; ++y) {
            screen.page.setPixel(x, y);
        }
    }
    TerminalGrid grid;
    const GridCell marker{U'Z', CellStyle::Text};
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            grid.at(row, column) = marker;
        }
    }
    SymbolRenderer renderer(Charset::Utf8);
    renderer.render(screen, CellRect{2, 3, 5, 10}, grid);
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const bool inside = row >= 2 && row <= 3 && column >= 5 && column <= 10;
            EXPECT_EQ(grid.at(row, column).character, inside ? kFullBlock : U'Z')
                << row << "," << column;
        }
    }
}

}  // namespace
}  // namespace vyne::host
