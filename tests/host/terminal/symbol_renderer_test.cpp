#include "host/terminal/symbol_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>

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
    // The full block on its own white, as the block shapes lit along their
    // bottom are drawn (see CellsLitAlongTheirBottomAreDrawnOverALitBackground).
    CellStyle style = CellStyle::Graphics;
};

class GlyphCell : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphCell, ComesOutAsItsCharacter) {
    ScreenModel screen = graphicsScreen();
    testing::drawGlyph(screen, 12, 40, GetParam().code);
    const TerminalGrid grid = render(screen);
    EXPECT_EQ(grid.at(12, 40).character, GetParam().shown);
    EXPECT_EQ(grid.at(12, 40).style, GetParam().style);
}

INSTANTIATE_TEST_SUITE_P(Characters, GlyphCell,
                         ::testing::Values(GlyphCase{'A', U'A'}, GlyphCase{'g', U'g'},
                                           GlyphCase{'?', U'?'}, GlyphCase{201, U'╔'},
                                           GlyphCase{205, U'═'}, GlyphCase{176, U'░'},
                                           GlyphCase{219, U'█', CellStyle::SolidGraphics}));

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

// A diagonal line one pixel thin, three pixels into each cell it enters
// from the left: where five of its pixels lie it shows as the upper-right
// quadrant (15 off; a bar at an edge would miss 11 but runs across or
// down), where it only clips three the cell stays blank (3 off).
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
        EXPECT_EQ(grid.at(row, row), (GridCell{U'▝', CellStyle::Graphics})) << "row " << row;
        EXPECT_EQ(right, kBlank) << "row " << row;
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

void drawHalftoneCell(ScreenModel& screen, int row, int column, int eighths, int shift = 0) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (kBayer[y][(x + 8 - shift) % 8] < eighths * 8) {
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
    // At each phase of the pattern against the cells.
    for (int shift = 0; shift < 8; ++shift) {
        ScreenModel screen = graphicsScreen();
        // Each level over three rows and three columns, so that every cell
        // looked at stands inside its halftone.
        for (int eighths = 0; eighths <= 8; ++eighths) {
            for (int row = 9; row <= 11; ++row) {
                for (int column = 2 + eighths * 4; column <= 4 + eighths * 4; ++column) {
                    drawHalftoneCell(screen, row, column, eighths, shift);
                }
            }
        }
        const TerminalGrid grid = render(screen);
        for (int eighths = 0; eighths <= 8; ++eighths) {
            EXPECT_EQ(grid.at(10, 3 + eighths * 4).character, expected[eighths])
                << eighths << " eighths of ink, shifted " << shift;
        }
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

// Block symbols by the rows (across) or columns (down) they light, as the
// Unicode charts draw them: rows and columns from 0 at the top and left.
// In reverse video a symbol lights the rest.
struct Bar {
    char32_t symbol;
    bool across;
    int first;
    int last;
};
constexpr Bar kBars[] = {
    {U'▔', true, 0, 0},
    {U'▀', true, 0, 3},
    {U'▁', true, 7, 7},
    {U'▂', true, 6, 7},
    {U'▃', true, 5, 7},
    {U'▄', true, 4, 7},
    {U'▅', true, 3, 7},
    {U'▆', true, 2, 7},
    {U'▇', true, 1, 7},
    {U'▏', false, 0, 0},
    {U'▎', false, 0, 1},
    {U'▍', false, 0, 2},
    {U'▌', false, 0, 3},
    {U'▋', false, 0, 4},
    {U'▊', false, 0, 5},
    {U'▉', false, 0, 6},
    {U'▐', false, 4, 7},
    {U'▕', false, 7, 7},
    // The font's characters that are exactly a rule (one pixel in row 3 or
    // row 7, two in columns 3 and 4), which the terminal draws as lines
    // through the middle of the cell and as the underscore.
    {U'─', true, 3, 3},
    {U'_', true, 7, 7},
    {U'│', false, 3, 4},
};

// The rows or columns a cell shows lit, if it shows a bar: first, last.
std::optional<std::pair<int, int>> barShown(const GridCell& cell, bool across) {
    for (const Bar& bar : kBars) {
        if (bar.symbol != cell.character || bar.across != across) {
            continue;
        }
        if (cell.style != CellStyle::InvertedGraphics) {
            return std::pair{bar.first, bar.last};
        }
        // The complement of a bar from one edge is a bar from the other.
        return bar.first == 0 ? std::pair{bar.last + 1, 7} : std::pair{0, bar.first - 1};
    }
    return std::nullopt;
}

struct RuleCase {
    int thickness;
    int offset;  // its first row (across) or column (down) in the cell
    char32_t symbol;
    bool inverted;
};

// The fewest pixels off, where dropping the rule costs half a cell and the
// bar must lie in the half of the cell the rule lies in (or anywhere, for a
// rule over the middle); of two as good, the nearer ink, then the plain
// symbols before reversed ones, in the order of the Unicode block. Worked out with a
// rule of rows [o, o + t - 1]: the bar from the top down to the rule's end
// misses 8 o pixels, the bar from the bottom up to its start 8 (7 - end),
// an eighth at either edge 8 (t + 1). One pixel in row 3 or in row 7, and
// two in columns 3 and 4, are characters of the font among their own kind
// (─, _ and │), shown as those; and the lower half (a character of the
// font too), lit along the bottom, is drawn as the upper half reversed
// (see below).
constexpr RuleCase kAcrossRules[] = {
    {1, 0, U'▔', false}, {1, 1, U'▆', true},  {1, 2, U'▔', false}, {1, 3, U'─', false},
    {1, 4, U'▁', false}, {1, 5, U'▁', false}, {1, 6, U'▂', false}, {1, 7, U'_', false},
    {2, 0, U'▆', true},  {2, 1, U'▅', true},  {2, 2, U'▀', false}, {2, 3, U'▁', false},
    {2, 4, U'▀', true},  {2, 5, U'▃', false}, {2, 6, U'▂', false}, {3, 0, U'▅', true},
    {3, 1, U'▀', false}, {3, 2, U'▃', true},  {3, 3, U'▅', false}, {3, 4, U'▀', true},
    {3, 5, U'▃', false}, {4, 0, U'▀', false}, {4, 1, U'▃', true},  {4, 2, U'▆', false},
    {4, 3, U'▅', false}, {4, 4, U'▀', true},
};
// The same with columns: left bars for upper ones, right for lower ones.
constexpr RuleCase kDownRules[] = {
    {1, 0, U'▏', false}, {1, 1, U'▎', false}, {1, 2, U'▏', false}, {1, 3, U'▏', false},
    {1, 4, U'▕', false}, {1, 5, U'▕', false}, {1, 6, U'▊', true},  {1, 7, U'▕', false},
    {2, 0, U'▎', false}, {2, 1, U'▍', false}, {2, 2, U'▌', false}, {2, 3, U'│', false},
    {2, 4, U'▐', false}, {2, 5, U'▋', true},  {2, 6, U'▊', true},  {3, 0, U'▍', false},
    {3, 1, U'▌', false}, {3, 2, U'▋', false}, {3, 3, U'▍', true},  {3, 4, U'▐', false},
    {3, 5, U'▋', true},  {4, 0, U'▌', false}, {4, 1, U'▋', false}, {4, 2, U'▊', false},
    {4, 3, U'▍', true},  {4, 4, U'▐', false},
};

// A rule across the whole page (or down all of it) of 1 to 4 pixels, at
// each place in its cells: every cell it crosses shows the same bar, one
// that runs its way and is about as thick (from half to twice), never a
// bar the other way, a quadrant or a blank.
TEST(SymbolRenderer, RulesKeepTheirDirectionAndRoughlyTheirThickness) {
    constexpr int kRow = 13;
    constexpr int kColumn = 30;
    for (const bool across : {true, false}) {
        for (const RuleCase& rule : across ? std::span(kAcrossRules) : std::span(kDownRules)) {
            ScreenModel screen = graphicsScreen();
            for (int k = 0; k < rule.thickness; ++k) {
                if (across) {
                    const int y = (kRow - 1) * 8 + rule.offset + k;
                    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
                        screen.page.setPixel(x, y);
                    }
                } else {
                    const int x = (kColumn - 1) * 8 + rule.offset + k;
                    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
                        screen.page.setPixel(x, y);
                    }
                }
            }
            const TerminalGrid grid = render(screen);
            const std::string label = std::string(across ? "across" : "down") + ", " +
                                      std::to_string(rule.thickness) + " pixels from " +
                                      std::to_string(rule.offset);
            const GridCell expected{
                rule.symbol, rule.inverted ? CellStyle::InvertedGraphics : CellStyle::Graphics};
            const GridCell shown = across ? grid.at(kRow, 40) : grid.at(10, kColumn);
            EXPECT_EQ(shown, expected) << label;
            const auto bar = barShown(shown, across);
            ASSERT_TRUE(bar) << label << ": no bar " << (across ? "across" : "down");
            const int lit = bar->second - bar->first + 1;
            EXPECT_GE(2 * lit, rule.thickness) << label;
            EXPECT_LE(lit, 2 * rule.thickness) << label;
            for (int i = 1; i <= (across ? ScreenModel::kColumns : ScreenModel::kRows); ++i) {
                EXPECT_EQ(across ? grid.at(kRow, i) : grid.at(i, kColumn), shown)
                    << label << ": cell " << i << " differs, the rule is broken up";
            }
        }
    }
}

// A frame two pixels wide, its top in rows 2 and 3 of its cells and its
// left side in columns 4 and 5, with a dotted line beside it in column 0,
// as the test chart has them: the top shows as one solid upper half (16
// pixels off, as blank would be, but blank drops the rule), the side as one
// solid right half (21 off; the left eighth would miss 19 but shows the
// side in the wrong half), the corner as the quadrant under the top's end
// (16 off like the right half, with less ink).
TEST(SymbolRenderer, ATwoPixelFrameStaysSolid) {
    constexpr int kTop = 5;    // text rows 5 to 12
    constexpr int kLeft = 10;  // text columns 10 to 40
    ScreenModel screen = graphicsScreen();
    const int top = (kTop - 1) * 8 + 2;
    const int left = (kLeft - 1) * 8 + 4;
    const int bottom = (kTop + 7) * 8 - 1;
    const int right = kLeft * 8 + 30 * 8 - 1;
    for (int x = left; x <= right; ++x) {
        for (const int y : {top, top + 1, bottom - 1, bottom}) {
            screen.page.setPixel(x, y);
        }
    }
    for (int y = top; y <= bottom; ++y) {
        for (const int x : {left, left + 1, right - 1, right}) {
            screen.page.setPixel(x, y);
        }
        if (y >= kTop * 8 && y % 8 != 3 && y % 8 != 4 && y % 8 != 5) {
            screen.page.setPixel(left - 4, y);
        }
    }
    const TerminalGrid grid = render(screen);
    EXPECT_EQ(grid.at(kTop, kLeft).character, U'▗');
    for (int column = kLeft + 1; column < kLeft + 30; ++column) {
        EXPECT_EQ(grid.at(kTop, column), (GridCell{U'▀', CellStyle::Graphics}))
            << "column " << column;
    }
    for (int row = kTop + 1; row < kTop + 7; ++row) {
        EXPECT_EQ(grid.at(row, kLeft), (GridCell{U'▐', CellStyle::Graphics})) << "row " << row;
    }
}

// A round blob of 32 pixels that no block fits: a block, not a shade, for
// all its 24 changes between neighbouring pixels. Worked out: 24 pixels off
// for the bars of six and seven eighths from any side (each leaves out 8
// or 12 of the blob and lights 16 or 12 beside it), more for any other
// shape; the six eighths are nearer its ink, and the lower six eighths
// comes first.
TEST(SymbolRenderer, ACompactBlobBecomesABlockNotAShade) {
    ScreenModel screen = graphicsScreen();
    const std::uint8_t blob[8] = {0x00, 0x3C, 0x7E, 0x7E, 0x7E, 0x7E, 0x3C, 0x00};
    for (int line = 0; line < 8; ++line) {
        screen.page.row(7 * 8 + line)[19] = blob[line];
    }
    const GridCell shown = render(screen).at(8, 20);
    EXPECT_EQ(shown, (GridCell{U'▆', CellStyle::Graphics}));
    EXPECT_EQ(std::u32string(U"░▒▓").find(shown.character), std::u32string::npos);
}

// A few specks beside a shape do not make a texture: the left half with
// four lone pixels in the right half shows as the left half (4 off).
TEST(SymbolRenderer, SpecksBesideAShapeLeaveItAShape) {
    ScreenModel screen = graphicsScreen();
    const std::uint8_t pixels[8] = {0xF2, 0xF0, 0xF0, 0xF2, 0xF0, 0xF4, 0xF0, 0xF1};
    for (int line = 0; line < 8; ++line) {
        screen.page.row(7 * 8 + line)[19] = pixels[line];
    }
    EXPECT_EQ(render(screen).at(8, 20), (GridCell{U'▌', CellStyle::Graphics}));
}

// The S of the letter's title, three pixels to a stroke, in two rows of
// three cells, as the sample's page has it. No stroke is a line (each is
// thicker than four where another meets it, or shorter than nine), so each
// cell shows the shape with the fewest pixels off: worked out cell by cell,
// the top-left's right five eighths (9 off), the top's upper three eighths
// (8), the top-right's left two eighths (13); below, the upper-right
// quadrant (12, as the right two eighths, as near the ink, which only
// reverse video gives), the upper half (12) and the lower-left quadrant
// (10). The lower left stays open, so it reads S, not B.
TEST(SymbolRenderer, TheTitlesSReadsAsAnS) {
    ScreenModel screen = graphicsScreen();
    const std::uint8_t pixels[2][3][8] = {
        {{0x03, 0x03, 0x03, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F},
         {0xFF, 0xFF, 0xFF, 0x81, 0x81, 0x81, 0x80, 0x80},
         {0xC0, 0xC0, 0xC0, 0xF8, 0xF8, 0xF8, 0x00, 0x00}},
        {{0x1F, 0x03, 0x03, 0x03, 0x00, 0x00, 0x00, 0x1F},
         {0x80, 0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x01, 0x81},
         {0x00, 0xC0, 0xC0, 0xC0, 0xF8, 0xF8, 0xF8, 0xF8}},
    };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            for (int line = 0; line < 8; ++line) {
                screen.page.row((3 + row) * 8 + line)[17 + column] = pixels[row][column][line];
            }
        }
    }
    const TerminalGrid grid = render(screen);
    const GridCell expected[2][3] = {
        {{U'▍', CellStyle::InvertedGraphics},
         {U'▅', CellStyle::InvertedGraphics},
         {U'▎', CellStyle::Graphics}},
        {{U'▝', CellStyle::Graphics}, {U'▀', CellStyle::Graphics}, {U'▖', CellStyle::Graphics}},
    };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(grid.at(4 + row, 18 + column), expected[row][column])
                << "row " << 4 + row << ", column " << 18 + column;
        }
    }
}

// The T of the chart's title: a bar three pixels thick over three cells and
// a stem six wide under the middle one. The bar's ends show as the upper
// quadrant on the stem's side (15 off, as blank, with nearer ink), the
// middle as the lower six eighths over the stem (6 off), the stem as the
// left seven eighths (8 off, as the right seven eighths, which only
// reverse video gives; drawn as the right eighth reversed, being lit along
// its bottom): a T, not a Y, whose arms would end low.
TEST(SymbolRenderer, TheChartsTReadsAsAT) {
    ScreenModel screen = graphicsScreen();
    for (int y = 2 * 8 + 2; y <= 2 * 8 + 4; ++y) {
        for (int x = 3 * 8 + 3; x <= 5 * 8 + 4; ++x) {
            screen.page.setPixel(x, y);
        }
    }
    for (int y = 2 * 8 + 5; y < 5 * 8; ++y) {
        for (int x = 4 * 8 + 1; x <= 4 * 8 + 6; ++x) {
            screen.page.setPixel(x, y);
        }
    }
    const TerminalGrid grid = render(screen);
    EXPECT_EQ(grid.at(3, 4), (GridCell{U'▝', CellStyle::Graphics}));
    EXPECT_EQ(grid.at(3, 5), (GridCell{U'▆', CellStyle::Graphics}));
    EXPECT_EQ(grid.at(3, 6), (GridCell{U'▘', CellStyle::Graphics}));
    EXPECT_EQ(grid.at(4, 5), (GridCell{U'▕', CellStyle::InvertedGraphics}));
}

// Where a stroke only touches a cell (two pixels of a rule that ends
// there), the cell keeps the fewest pixels off: blank, not a bar.
TEST(SymbolRenderer, TheEndOfALineThatOnlyTouchesACellLeavesItBlank) {
    ScreenModel screen = graphicsScreen();
    for (int x = 0; x <= 39 * 8 + 1; ++x) {
        screen.page.setPixel(x, 12 * 8 + 2);
    }
    const TerminalGrid grid = render(screen);
    EXPECT_EQ(grid.at(13, 39).character, U'▔');
    EXPECT_EQ(grid.at(13, 40).character, U' ');
}

// A line is longer than the font's longest stroke, eight pixels (as in
// "_"): a rule of eight pixels over two cells, four in each, leaves both
// blank (4 pixels off, against 12 for the upper eighth); one of nine shows
// in both as the upper eighth, the bar in the rule's half of the cell.
TEST(SymbolRenderer, ARuleIsLongerThanAnyStrokeOfTheFont) {
    for (const int length : {8, 9}) {
        ScreenModel screen = graphicsScreen();
        for (int x = 0; x < length; ++x) {
            screen.page.setPixel(19 * 8 + 4 + x, 12 * 8 + 2);
        }
        const TerminalGrid grid = render(screen);
        const char32_t expected = length == 9 ? U'▔' : U' ';
        EXPECT_EQ(grid.at(13, 20).character, expected) << length << " pixels";
        EXPECT_EQ(grid.at(13, 21).character, expected) << length << " pixels";
    }
}

// A thin line through a halftone (a frame around a grey box) shows as a
// bar down where it runs, not as the shade of the halftone around it.
TEST(SymbolRenderer, AThinLineThroughAHalftoneShows) {
    ScreenModel screen = graphicsScreen();
    for (int row = 9; row <= 13; ++row) {
        for (int column = 2; column <= 20; ++column) {
            drawHalftoneCell(screen, row, column, 2);
        }
    }
    for (int y = 8 * 8; y < 13 * 8; ++y) {
        screen.page.setPixel(9 * 8 + 1, y);
    }
    const TerminalGrid grid = render(screen);
    for (int row = 10; row <= 12; ++row) {
        EXPECT_TRUE(barShown(grid.at(row, 10), false)) << "row " << row;
        EXPECT_EQ(grid.at(row, 5).character, U'░') << "row " << row;
    }
}

// A terminal that draws block symbols from its font may leave the glyph a
// pixel short of the cell's bottom, where the background shows: a shape lit
// along most of its bottom row is drawn over a lit background, as its
// complement reversed (the full block white on white), where a block symbol
// has the complement. Each shape here with one pixel more or less, so that
// no character of the font matches it.
TEST(SymbolRenderer, CellsLitAlongTheirBottomAreDrawnOverALitBackground) {
    struct Case {
        std::array<std::uint8_t, 8> pixels;
        GridCell shown;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, {U'█', CellStyle::SolidGraphics}},
        {{0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {U'▀', CellStyle::InvertedGraphics}},
        {{0xF0, 0xF0, 0xF0, 0xF0, 0xFF, 0xFF, 0xFF, 0xFE}, {U'▝', CellStyle::InvertedGraphics}},
        {{0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFC}, {U'▕', CellStyle::InvertedGraphics}},
        // No block symbol is the complement of these.
        {{0x01, 0, 0, 0, 0, 0, 0xFF, 0xFF}, {U'▂', CellStyle::Graphics}},
        {{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF8}, {U'▌', CellStyle::Graphics}},
    };
    for (const Case& c : cases) {
        ScreenModel screen = graphicsScreen();
        for (int line = 0; line < 8; ++line) {
            screen.page.row(7 * 8 + line)[19] = c.pixels[static_cast<std::size_t>(line)];
        }
        EXPECT_EQ(render(screen).at(8, 20), c.shown) << "U+" << std::hex << int(c.shown.character);
    }
}

// Text on the grid stays its characters between a rule just above it and
// a halftone just below, which take other symbols.
TEST(SymbolRenderer, TextOnTheGridStaysCharactersAmidRulesAndHalftones) {
    ScreenModel screen = graphicsScreen();
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        screen.page.setPixel(x, 8 * 8 + 6);
    }
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        drawHalftoneCell(screen, 11, column, 4);
    }
    const std::string word = "SAMPLE TEST";
    for (std::size_t i = 0; i < word.size(); ++i) {
        drawGlyphPixels(screen, 10, 5 + static_cast<int>(i), static_cast<std::uint8_t>(word[i]));
    }
    const TerminalGrid grid = render(screen);
    for (std::size_t i = 0; i < word.size(); ++i) {
        EXPECT_EQ(grid.at(10, 5 + static_cast<int>(i)).character, static_cast<char32_t>(word[i]));
    }
    EXPECT_EQ(grid.at(10, 1).character, U' ');
    EXPECT_EQ(grid.at(9, 5).character, U'▂');
    EXPECT_EQ(grid.at(11, 5).character, U'▒');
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

// Lines reach beyond the cells drawn: a row drawn alone shows what the
// whole page shows in it.
TEST(SymbolRenderer, ARowDrawnAloneShowsWhatTheWholePageShowsThere) {
    ScreenModel screen = graphicsScreen();
    for (int i = 0; i < GraphicsPage::kHeight; ++i) {
        screen.page.setPixel(i + 3, i);
        screen.page.setPixel(300, i);
        screen.page.setPixel(301 + i % 2, i);
    }
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        screen.page.setPixel(x, 100);
        screen.page.setPixel(x, 57);
    }
    const TerminalGrid whole = render(screen);
    SymbolRenderer renderer(Charset::Utf8);
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        TerminalGrid alone;
        renderer.render(screen, CellRect{row, row, 1, ScreenModel::kColumns}, alone);
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            EXPECT_EQ(alone.at(row, column), whole.at(row, column)) << row << "," << column;
        }
    }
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
