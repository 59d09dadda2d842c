#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/terminal/kitty_chunks.h"
#include "host/terminal/page_scaling.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/terminal_display.h"
#include "model/graphics_page.h"
#include "support/fake_iterm_terminal.h"
#include "support/fake_kitty_terminal.h"
#include "support/fake_sixel_terminal.h"
#include "support/glyph_drawing.h"
#include "support/pixel_canvas.h"
#include "support/png_payload.h"

namespace vyne::host {
namespace {

using testing::Canvas;
using testing::decodePng;
using testing::fromBase64;
using testing::itermFile;
using testing::KittyCommand;
using testing::kittyCommands;
using testing::KittyImage;
using testing::KittyTerminal;
using testing::kUntouched;
using testing::SixelTerminal;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// ---------------------------------------------------------------------------
// Pages and what they must look like

struct PageCase {
    const char* name;
    GraphicsPage (*make)();
};

GraphicsPage blankPage() { return {}; }

GraphicsPage fullPage() {
    GraphicsPage page;
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        std::fill_n(page.row(y), GraphicsPage::kBytesPerRow, 0xFF);
    }
    return page;
}

GraphicsPage checkerboardPage() {
    GraphicsPage page;
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        for (int x = (y & 1); x < GraphicsPage::kWidth; x += 2) {
            page.setPixel(x, y);
        }
    }
    return page;
}

// A one-pixel rule across the page, one down its last pixel column.
GraphicsPage rulesPage() {
    GraphicsPage page;
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        page.setPixel(x, 101);
    }
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        page.setPixel(GraphicsPage::kWidth - 1, y);
    }
    return page;
}

// An "A"-like glyph in the last cell and in the first, the corners where
// offsets and band splits go wrong.
GraphicsPage cornerGlyphsPage() {
    constexpr std::array<std::uint8_t, 8> kGlyph{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCD, 0x01};
    GraphicsPage page;
    for (int line = 0; line < 8; ++line) {
        page.row(GraphicsPage::kHeight - 8 + line)[GraphicsPage::kBytesPerRow - 1] = kGlyph[line];
        page.row(line)[0] = kGlyph[line];
    }
    return page;
}

// Bits with no runs and nothing for deflate to find.
GraphicsPage noisePage() {
    GraphicsPage page;
    std::uint32_t state = 12345;
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        for (int i = 0; i < GraphicsPage::kBytesPerRow; ++i) {
            state = state * 1103515245U + 12345U;
            page.row(y)[i] = static_cast<std::uint8_t>(state >> 16);
        }
    }
    return page;
}

const PageCase kPages[] = {
    {"Blank", blankPage},
    {"Full", fullPage},
    {"Checkerboard", checkerboardPage},
    {"Rules", rulesPage},
    {"CornerGlyphs", cornerGlyphsPage},
    {"Noise", noisePage},
};

struct RectCase {
    const char* name;
    CellRect rect;
};

const RectCase kRects[] = {
    {"WholePage", {1, 25, 1, 80}},         {"LastCell", {25, 25, 80, 80}},
    {"LastRow", {25, 25, 1, 80}},          {"FirstCell", {1, 1, 1, 1}},
    {"MiddleBlock", {10, 12, 5, 9}},       {"TwoRowsAtTheBottom", {24, 25, 40, 41}},
    {"PastThePageEdge", {24, 30, 79, 90}},
};

struct CellCase {
    const char* name;
    CellPixels cell;
};

const CellCase kCells[] = {
    {"Cell8x16", {8, 16}},
    {"Cell8x8", {8, 8}},
    {"Cell10x20", {10, 20}},
    {"Cell16x32", {16, 32}},
    {"Cell9x18", {9, 18}},
    // Smaller than the page's cells: xterm's default 6 x 13 font.
    {"Cell6x13", {6, 13}},
    {"Cell7x7", {7, 7}},
};

CellRect onPage(CellRect rect) {
    rect.lastRow = std::min(rect.lastRow, kRows);
    rect.lastColumn = std::min(rect.lastColumn, kColumns);
    return rect;
}

// The colour of an ink level: black, the greys at a quarter, half and three
// quarters of white (sixel registers of 25, 50 and 75 %), white.
std::uint32_t colourOfLevel(int level) {
    const std::uint32_t channel = level == 0   ? 0U
                                  : level == 1 ? 64U
                                  : level == 2 ? 128U
                                  : level == 3 ? 191U
                                               : 255U;
    return channel << 16 | channel << 8 | channel;
}

// What may show outside the rect: nothing, or (for a protocol that draws
// whole bands) the page as it is, above the prompt line.
enum class Outside { Untouched, UntouchedOrPage };

// Compares a drawing with what rect of page must look like, placed at
// (originX, originY) on it. The scaling itself is pinned by the page
// scaling tests: here each pixel inside the rect must show what ScaledRect
// gives for it, in the colour of its level.
::testing::AssertionResult drawsExactly(const Canvas& canvas, const GraphicsPage& page,
                                        CellRect rect, CellPixels cell, int originX, int originY,
                                        Outside outside = Outside::Untouched) {
    ScaledRect scaled(page, rect, cell);
    ScaledRect whole(page, {1, 24, 1, 80}, cell);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < canvas.height; ++y) {
        const int screenY = y + originY;
        const int rectY = screenY - scaled.top();
        const bool rowInside = !scaled.empty() && rectY >= 0 && rectY < scaled.height();
        std::vector<std::uint8_t> shown;
        if (rowInside) {
            shown.assign(scaled.row(rectY), scaled.row(rectY) + scaled.width());
        }
        const bool pageRow = screenY < whole.height();
        std::vector<std::uint8_t> pageShown;
        if (pageRow) {
            pageShown.assign(whole.row(screenY), whole.row(screenY) + whole.width());
        }
        for (int x = 0; x < canvas.width; ++x) {
            const int screenX = x + originX;
            const int rectX = screenX - scaled.left();
            const bool inside = rowInside && rectX >= 0 && rectX < scaled.width();
            const std::uint32_t got = canvas.at(x, y);
            bool right = false;
            std::uint32_t want = kUntouched;
            if (inside) {
                want = colourOfLevel(shown[static_cast<std::size_t>(rectX)]);
                right = got == want;
            } else {
                right =
                    got == kUntouched ||
                    (outside == Outside::UntouchedOrPage && pageRow && screenX < whole.width() &&
                     got == colourOfLevel(pageShown[static_cast<std::size_t>(screenX)]));
            }
            if (!right && wrong++ == 0) {
                first = "first at (" + std::to_string(screenX) + ", " + std::to_string(screenY) +
                        "): got " + std::to_string(got) + ", want " + std::to_string(want);
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels wrong, " << first;
}

// The rows of rect that an image may cover: none of the prompt line.
CellRect aboveThePromptLine(CellRect rect) {
    rect.lastRow = std::min(rect.lastRow, 24);
    return rect;
}

// Where a drawing starts: the cursor position it sends first, and the rest.
struct Placed {
    int row = 0;
    int column = 0;
    std::string_view rest;
};

Placed placement(std::string_view bytes) {
    Placed placed;
    placed.rest = bytes;
    if (!bytes.starts_with("\x1b[")) {
        ADD_FAILURE() << "the drawing does not place itself";
        return placed;
    }
    const std::size_t final = bytes.find('H');
    if (final == std::string_view::npos ||
        std::sscanf(std::string(bytes.substr(2, final - 2)).c_str(), "%d;%d", &placed.row,
                    &placed.column) != 2) {
        ADD_FAILURE() << "no cursor position first";
        return placed;
    }
    placed.rest = bytes.substr(final + 1);
    return placed;
}

// Bytes that move the cursor down or scroll: line feeds and their kin, and
// the index and next-line escapes.
bool hasScrollingControls(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            return true;
        }
        if (c == '\x1b' && i + 1 < bytes.size() && (bytes[i + 1] == 'D' || bytes[i + 1] == 'E')) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Every protocol draws every page, rect and cell size exactly

using DrawCase = std::tuple<PageCase, RectCase, CellCase>;

std::string drawCaseName(const ::testing::TestParamInfo<DrawCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
}

class PixelProtocolDrawing : public ::testing::TestWithParam<DrawCase> {
protected:
    GraphicsPage page = std::get<0>(GetParam()).make();
    CellRect rect = std::get<1>(GetParam()).rect;
    CellPixels cell = std::get<2>(GetParam()).cell;

    // Checks a PNG image of the rect alone.
    void expectPngOfRect(const std::string& base64Payload) const {
        const auto file = fromBase64(base64Payload);
        ASSERT_TRUE(file) << "payload is not base64";
        const auto png = decodePng(*file);
        ASSERT_TRUE(png) << "payload is not a PNG file";
        const bool greys = cell.width < 8 || cell.height < 8;
        EXPECT_EQ(png->bitDepth, greys ? 8 : 1);
        const CellRect shown = onPage(rect);
        ASSERT_EQ(png->image.width, (shown.lastColumn - shown.firstColumn + 1) * cell.width);
        ASSERT_EQ(png->image.height, (shown.lastRow - shown.firstRow + 1) * cell.height);
        Canvas screen(kColumns * cell.width, kRows * cell.height, kUntouched);
        const int left = (shown.firstColumn - 1) * cell.width;
        const int top = (shown.firstRow - 1) * cell.height;
        for (int y = 0; y < png->image.height; ++y) {
            for (int x = 0; x < png->image.width; ++x) {
                screen.at(left + x, top + y) = png->image.at(x, y);
            }
        }
        EXPECT_TRUE(drawsExactly(screen, page, rect, cell, 0, 0));
    }
};

TEST_P(PixelProtocolDrawing, SixelPaintsTheRectOpaqueAndNothingBelowRow24) {
    const std::string bytes = makeSixelProtocol()->draw(page, rect, cell);
    EXPECT_FALSE(hasScrollingControls(bytes));
    const CellRect drawn = aboveThePromptLine(rect);
    if (drawn.firstRow > drawn.lastRow) {
        EXPECT_EQ(bytes, "") << "no image on the prompt line";
        return;
    }
    SixelTerminal terminal(cell, true);
    terminal.feed("\x1b[13;40H");  // the cursor anywhere: the drawing places itself
    terminal.feed(bytes);
    // Whole bands may take page rows next to the rect with them, as they are.
    EXPECT_TRUE(drawsExactly(terminal.screen(), page, drawn, cell, 0, 0, Outside::UntouchedOrPage));
    EXPECT_EQ(terminal.scrolls(), 0);
    EXPECT_EQ(terminal.offScreen(), 0);
    EXPECT_EQ(terminal.printable(), 0);
    EXPECT_EQ(terminal.unpainted(), 0) << "every pixel of an image painted";
    EXPECT_EQ(terminal.images(), 1);
    EXPECT_FALSE(terminal.displayMode()) << "placed at the cursor, with sixel scrolling as it is";
}

TEST_P(PixelProtocolDrawing, KittySendsThePngOfTheRectInChunks) {
    const std::string bytes = makeKittyProtocol()->draw(page, rect, cell);
    EXPECT_FALSE(hasScrollingControls(bytes));
    const Placed placed = placement(bytes);
    EXPECT_EQ(placed.row, rect.firstRow);
    EXPECT_EQ(placed.column, rect.firstColumn);
    KittyTerminal terminal;
    terminal.feed(placed.rest);
    ASSERT_EQ(terminal.placed.size(), 1U);
    const KittyImage& image = terminal.placed.front();
    const CellRect shown = onPage(rect);
    const std::map<std::string, std::string> wanted{
        {"a", "T"},
        {"f", "100"},
        {"C", "1"},
        {"q", "2"},
        // Under the text, where the cursor is drawn.
        {"z", "-1"},
        {"c", std::to_string(shown.lastColumn - shown.firstColumn + 1)},
        {"r", std::to_string(shown.lastRow - shown.firstRow + 1)}};
    for (const auto& [key, value] : wanted) {
        EXPECT_EQ(image.keys.count(key) ? image.keys.at(key) : "(missing)", value) << "key " << key;
    }
    for (std::size_t chunk = 0; chunk < image.chunkSizes.size(); ++chunk) {
        EXPECT_LE(image.chunkSizes[chunk], 4096U);
        EXPECT_EQ(image.more[chunk], chunk + 1 < image.chunkSizes.size() ? "1" : "0");
        if (chunk + 1 < image.chunkSizes.size()) {
            EXPECT_EQ(image.chunkSizes[chunk] % 4, 0U) << "a chunk splits a base64 group";
        }
    }
    expectPngOfRect(image.payload);
}

TEST_P(PixelProtocolDrawing, ItermSendsThePngOfTheRectOverItsCells) {
    const std::string bytes = makeItermProtocol()->draw(page, rect, cell);
    EXPECT_FALSE(hasScrollingControls(bytes));
    const Placed placed = placement(bytes);
    EXPECT_EQ(placed.row, rect.firstRow);
    EXPECT_EQ(placed.column, rect.firstColumn);
    const auto file = itermFile(placed.rest);
    ASSERT_TRUE(file) << "not one inline file";
    const CellRect shown = onPage(rect);
    const auto decoded = fromBase64(file->payload);
    ASSERT_TRUE(decoded);
    const std::map<std::string, std::string> wanted{
        {"inline", "1"},
        {"width", std::to_string(shown.lastColumn - shown.firstColumn + 1)},
        {"height", std::to_string(shown.lastRow - shown.firstRow + 1)},
        {"preserveAspectRatio", "0"},
        {"doNotMoveCursor", "1"},
        {"size", std::to_string(decoded->size())}};
    for (const auto& [key, value] : wanted) {
        EXPECT_EQ(file->keys.count(key) ? file->keys.at(key) : "(missing)", value) << "key " << key;
    }
    expectPngOfRect(file->payload);
}

INSTANTIATE_TEST_SUITE_P(PixelProtocols, PixelProtocolDrawing,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::ValuesIn(kRects),
                                            ::testing::ValuesIn(kCells)),
                         drawCaseName);

// ---------------------------------------------------------------------------
// Pixels worked out by hand, at scales that are not whole
//
// The drawing cases above hold each protocol to the page scaler; these hold
// the three to pixels worked out by hand, so that a fault of the scaler
// shows here too. One cell, at row 2 and column 3, holds four lines:
//   line 0  X......X   line 1  ...XX...   line 3  .X......   line 7  .......X

GraphicsPage handWorkedPage() {
    GraphicsPage page;
    const int top = 8;  // row 2
    const int column = 2;
    page.row(top + 0)[column] = 0x81;
    page.row(top + 1)[column] = 0x18;
    page.row(top + 3)[column] = 0x40;
    page.row(top + 7)[column] = 0x01;
    return page;
}

struct HandWorkedCase {
    const char* name;
    CellPixels cell;
    // The cell's pixels, each its ink level from '.' (none) to '4' (all).
    std::vector<std::string> pixels;
};

const HandWorkedCase kHandWorked[] = {
    // Whole pixels: across, terminal pixel x shows page pixel x * 8 / 9
    // (0 0 1 2 3 4 5 6 7); down, row y shows line y * 8 / 18 (line 0 on
    // rows 0-2, 1 on 3-4, 2 on 5-6, 3 on 7-8, 4 on 9-11, 5 on 12-13, 6 on
    // 14-15, 7 on 16-17).
    {"Cell9x18",
     {9, 18},
     {"44......4", "44......4", "44......4", "....44...", "....44...", ".........", ".........",
      "..4......", "..4......", ".........", ".........", ".........", ".........", ".........",
      ".........", ".........", "........4", "........4"}},
    // Down, whole rows: row y shows line y * 8 / 14 (line 0 on rows 0-1, 1
    // on 2-3, 2 on 4-5, 3 on row 6 alone, 4 on 7-8, 5 on 9-10, 6 on 11-12,
    // 7 on 13). Across, greys: terminal pixel x covers [8x, 8x + 8) of page
    // pixels [7p, 7p + 7), so its shares of pixels 0-7 are 7+1, 6+2, 5+3,
    // 4+4, 3+5, 2+6, 1+7 (in eighths); the level is the inked eighths over
    // two, rounded half up. Line 0: pixels 0 and 7, 7/8 each: 4 at both
    // ends. Line 1: pixels 3 and 4: 3/8 (2), 8/8 (4), 3/8 (2). Line 3:
    // pixel 1: 1/8 (1), 6/8 (3). Line 7: pixel 7: 7/8 (4).
    {"Cell7x14",
     {7, 14},
     {"4.....4", "4.....4", "..242..", "..242..", ".......", ".......", "13.....", ".......",
      ".......", ".......", ".......", ".......", ".......", "......4"}},
};

// Compares the pixels of a cell at (left, top) of canvas with the hand-worked
// ones; the rows below the cell down to bottom must be background.
::testing::AssertionResult showsTheHandWorkedCell(const Canvas& canvas, int left, int top,
                                                  const HandWorkedCase& c, int bottom) {
    for (int y = top; y < bottom; ++y) {
        std::string row;
        for (int x = left; x < left + c.cell.width; ++x) {
            const std::uint32_t got = canvas.at(x, y);
            char level = '?';
            for (int l = 0; l <= 4; ++l) {
                if (got == colourOfLevel(l)) {
                    level = l == 0 ? '.' : static_cast<char>('0' + l);
                }
            }
            row += level;
        }
        const std::size_t line = static_cast<std::size_t>(y - top);
        const std::string want =
            line < c.pixels.size() ? c.pixels[line] : std::string(c.pixels[0].size(), '.');
        if (row != want) {
            return ::testing::AssertionFailure()
                   << "pixel row " << line << ": got " << row << ", want " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

class HandWorkedPixels : public ::testing::TestWithParam<HandWorkedCase> {
protected:
    const HandWorkedCase& c = GetParam();
    GraphicsPage page = handWorkedPage();
    CellRect rect{2, 2, 3, 3};
    int left = 2 * c.cell.width;
    int top = c.cell.height;

    // The PNG of the cell alone, placed where the cell is on a screen.
    void expectPng(std::string_view bytes, std::string_view payload) const {
        const Placed placed = placement(bytes);
        EXPECT_EQ(placed.row, 2);
        EXPECT_EQ(placed.column, 3);
        const auto file = fromBase64(payload);
        ASSERT_TRUE(file);
        const auto png = decodePng(*file);
        ASSERT_TRUE(png);
        ASSERT_EQ(png->image.width, c.cell.width);
        ASSERT_EQ(png->image.height, c.cell.height);
        EXPECT_TRUE(showsTheHandWorkedCell(png->image, 0, 0, c, c.cell.height));
    }
};

TEST_P(HandWorkedPixels, Sixel) {
    SixelTerminal terminal(c.cell, true);
    terminal.feed(makeSixelProtocol()->draw(page, rect, c.cell));
    // Bands of six rows: 18 rows are three, and 14 need three cells of them
    // (42 rows), the rows below drawn as the page has them, blank.
    const int rows = c.cell.height % 6 == 0 ? 1 : 3;
    EXPECT_TRUE(
        showsTheHandWorkedCell(terminal.screen(), left, top, c, top + rows * c.cell.height));
    EXPECT_EQ(terminal.screen().at(left - 1, top), kUntouched);
    EXPECT_EQ(terminal.screen().at(left + c.cell.width, top), kUntouched);
    EXPECT_EQ(terminal.screen().at(left, top - 1), kUntouched);
    EXPECT_EQ(terminal.screen().at(left, top + rows * c.cell.height), kUntouched);
}

TEST_P(HandWorkedPixels, Kitty) {
    const std::string bytes = makeKittyProtocol()->draw(page, rect, c.cell);
    KittyTerminal terminal;
    terminal.feed(placement(bytes).rest);
    ASSERT_EQ(terminal.placed.size(), 1U);
    expectPng(bytes, terminal.placed.front().payload);
}

TEST_P(HandWorkedPixels, Iterm) {
    const std::string bytes = makeItermProtocol()->draw(page, rect, c.cell);
    const auto file = itermFile(placement(bytes).rest);
    ASSERT_TRUE(file);
    expectPng(bytes, file->payload);
}

INSTANTIATE_TEST_SUITE_P(PixelProtocols, HandWorkedPixels, ::testing::ValuesIn(kHandWorked),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Redrawing

TEST(SixelProtocol, LaterRectsDrawOverEarlierOnesInPlace) {
    for (const CellPixels cell : {CellPixels{8, 16}, CellPixels{10, 20}, CellPixels{6, 13}}) {
        SCOPED_TRACE(std::to_string(cell.width) + "x" + std::to_string(cell.height));
        const GraphicsPage before = checkerboardPage();
        const GraphicsPage after = cornerGlyphsPage();
        // The rows above the prompt line in pieces, each placed on its own.
        const CellRect pieces[] = {{24, 24, 41, 80}, {1, 1, 1, 1},    {1, 7, 2, 80}, {1, 7, 1, 1},
                                   {8, 23, 1, 80},   {24, 24, 1, 40}, {2, 7, 1, 1}};
        auto protocol = makeSixelProtocol();
        SixelTerminal terminal(cell, true);
        terminal.feed(protocol->draw(before, {1, 24, 1, 80}, cell));
        for (const CellRect& rect : pieces) {
            terminal.feed(protocol->draw(after, rect, cell));
        }
        EXPECT_TRUE(drawsExactly(terminal.screen(), after, {1, 24, 1, 80}, cell, 0, 0));
        EXPECT_EQ(terminal.scrolls(), 0);
        EXPECT_EQ(terminal.unpainted(), 0);
    }
}

// xterm cuts off what lies past its largest image: where the page would be
// larger, it is drawn whole with the largest cells that fit, in the
// proportions of the terminal's own.
TEST(SixelProtocol, ThePageFitsTheLargestImageTheTerminalDraws) {
    const CellPixels cell{17, 34};
    // 80 x 17 = 1360 across is the larger overshoot: 1000 / 1360 of 17 x 34
    // is 12.5 x 25, cut to whole pixels.
    const CellPixels fitting{12, 25};
    auto protocol = makeSixelProtocol(ImageSize{1000, 1000});
    EXPECT_TRUE(protocol->drawsWholePage(cell));
    SixelTerminal terminal(cell, true);
    terminal.feed(protocol->draw(cornerGlyphsPage(), {1, 24, 1, 80}, cell));
    EXPECT_TRUE(drawsExactly(terminal.screen(), cornerGlyphsPage(), {1, 24, 1, 80}, fitting, 0, 0));
    EXPECT_EQ(terminal.scrolls(), 0);

    // 15 x 30 cells and xterm's default limit: shrunk in proportion, not
    // squeezed sideways (1000 / 1200 of 15 x 30 is 12.5 x 25).
    EXPECT_TRUE(protocol->drawsWholePage({15, 30}));
    SixelTerminal wide({15, 30}, true);
    wide.feed(protocol->draw(cornerGlyphsPage(), {1, 24, 1, 80}, {15, 30}));
    EXPECT_TRUE(drawsExactly(wide.screen(), cornerGlyphsPage(), {1, 24, 1, 80}, {12, 25}, 0, 0));

    // Cells that fit are left as they are.
    auto roomy = makeSixelProtocol(ImageSize{2000, 2000});
    EXPECT_FALSE(roomy->drawsWholePage(cell));
    SixelTerminal large(cell, true);
    large.feed(roomy->draw(cornerGlyphsPage(), {1, 24, 1, 80}, cell));
    EXPECT_TRUE(drawsExactly(large.screen(), cornerGlyphsPage(), {1, 24, 1, 80}, cell, 0, 0));
}

TEST(SixelProtocol, EmptyRectSendsNothing) {
    EXPECT_EQ(makeSixelProtocol()->draw(fullPage(), {26, 30, 1, 80}, {8, 16}), "");
    EXPECT_EQ(makeSixelProtocol()->draw(fullPage(), {5, 4, 1, 80}, {8, 16}), "");
    EXPECT_EQ(makeSixelProtocol()->draw(fullPage(), {25, 25, 1, 80}, {8, 16}), "")
        << "the prompt line is never an image";
}

TEST(KittyProtocol, NewImagesStackAboveOlderOnes) {
    auto protocol = makeKittyProtocol();
    KittyTerminal terminal;
    terminal.feed(protocol->draw(fullPage(), {1, 25, 1, 80}, {8, 16}));
    terminal.feed(protocol->draw(blankPage(), {3, 3, 3, 3}, {8, 16}));
    ASSERT_EQ(terminal.placed.size(), 2U);
    // Equal z-index: the image with the higher id is drawn on top.
    EXPECT_EQ(terminal.placed[0].keys.at("z"), terminal.placed[1].keys.at("z"));
    EXPECT_LT(std::stoul(terminal.placed[0].keys.at("i")),
              std::stoul(terminal.placed[1].keys.at("i")));
    EXPECT_EQ(terminal.live.size(), 2U) << "the page still shows around the cell";
}

TEST(KittyProtocol, ImagesNoLongerShownAreDeleted) {
    struct Step {
        CellRect rect;
        std::size_t live;
    };
    const Step steps[] = {
        {{1, 25, 1, 80}, 1}, {{1, 1, 1, 40}, 2},  {{1, 1, 41, 80}, 3},
        {{1, 1, 1, 80}, 2},  {{2, 25, 1, 80}, 2}, {{1, 25, 1, 80}, 1},
    };
    auto protocol = makeKittyProtocol();
    KittyTerminal terminal;
    for (const Step& step : steps) {
        terminal.feed(protocol->draw(rulesPage(), step.rect, {8, 16}));
        EXPECT_EQ(terminal.live.size(), step.live)
            << "after rows " << step.rect.firstRow << "-" << step.rect.lastRow << ", columns "
            << step.rect.firstColumn << "-" << step.rect.lastColumn;
    }
    terminal.feed(protocol->erase());
    EXPECT_TRUE(terminal.live.empty());
    terminal.feed(protocol->draw(rulesPage(), {1, 1, 1, 1}, {8, 16}));
    EXPECT_EQ(terminal.live.size(), 1U) << "drawing goes on after an erase";
}

TEST(KittyProtocol, TheGroundIsLaidOnceUntilTheNextErase) {
    auto protocol = makeKittyProtocol();
    KittyTerminal terminal;
    terminal.feed(protocol->ground());
    terminal.feed(protocol->draw(rulesPage(), {1, 24, 1, 80}, {8, 16}));
    EXPECT_EQ(protocol->ground(), "") << "laid already";
    EXPECT_EQ(terminal.live.size(), 2U);
    terminal.feed(protocol->erase());
    EXPECT_TRUE(terminal.live.empty()) << "the ground is deleted with the page";
    terminal.feed(protocol->ground());
    EXPECT_EQ(terminal.live.size(), 1U) << "laid again after an erase";
}

// Chunks of at most 4096 payload characters, at the exact multiples too:
// the last says m=0 and none is empty.
TEST(KittyProtocol, ChunksEndWithMZeroAndNoneIsEmpty) {
    struct Case {
        std::size_t payload;
        std::vector<std::size_t> chunks;
    };
    const Case cases[] = {
        {4095, {4095}},       {4096, {4096}},          {4097, {4096, 1}},
        {8192, {4096, 4096}}, {8193, {4096, 4096, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.payload) + " characters");
        const std::string payload(c.payload, 'A');
        const std::vector<KittyCommand> commands =
            kittyCommands(chunkedCommands(payload, "a=T,i=7"));
        ASSERT_EQ(commands.size(), c.chunks.size());
        std::string joined;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].payload.size(), c.chunks[i]);
            EXPECT_EQ(commands[i].keys.at("m"), i + 1 < commands.size() ? "1" : "0");
            EXPECT_EQ(commands[i].keys.count("a"), i == 0 ? 1U : 0U)
                << "the keys in the first only";
            joined += commands[i].payload;
        }
        EXPECT_EQ(joined, payload);
    }
}

TEST(KittyProtocol, LargeImagesAreSentInSeveralChunks) {
    KittyTerminal terminal;
    terminal.feed(makeKittyProtocol()->draw(noisePage(), {1, 25, 1, 80}, {8, 16}));
    ASSERT_EQ(terminal.placed.size(), 1U);
    EXPECT_GT(terminal.placed.front().chunkSizes.size(), 1U);
}

// ---------------------------------------------------------------------------
// The display's whole output in kitty

// What kitty keeps of a stream of output: the cursor, and the images placed
// without moving it, each over c x r cells from where the cursor stood; an
// erase of the whole screen removes them all, as kitty does.
class KittyScreen {
public:
    struct Image {
        int row;
        int column;
        int columns;
        int rows;
        int z;
        std::string format;
        std::string payload;
    };

    void feed(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (bytes.substr(i, 2) == "\x1b[") {
                std::size_t final = i + 2;
                while (final < bytes.size() && (bytes[final] < 0x40 || bytes[final] > 0x7E)) {
                    ++final;
                }
                ASSERT_LT(final, bytes.size()) << "control sequence cut short";
                controlSequence(bytes.substr(i + 2, final - i - 2), bytes[final]);
                i = final + 1;
            } else if (bytes.substr(i, 3) == "\x1b_G") {
                const std::size_t end = bytes.find("\x1b\\", i);
                ASSERT_NE(end, std::string_view::npos) << "graphics command without its end";
                graphicsCommand(bytes.substr(i + 3, end - i - 3));
                i = end + 2;
            } else {
                // A character (the first byte of its UTF-8) moves the cursor on.
                if ((static_cast<unsigned char>(bytes[i]) & 0xC0U) != 0x80U && bytes[i] != '\a') {
                    ++column_;
                }
                ++i;
            }
        }
    }

    // Whether an image without transparency lies under the cell's text.
    bool opaqueUnder(int row, int column) const {
        return std::any_of(images_.begin(), images_.end(), [&](const auto& entry) {
            const Image& image = entry.second;
            return image.z < 0 && (image.format == "24" || image.format == "100") &&
                   row >= image.row && row < image.row + image.rows && column >= image.column &&
                   column < image.column + image.columns;
        });
    }

    const std::map<std::string, Image>& images() const { return images_; }

private:
    void controlSequence(std::string_view parameters, char final) {
        if (final == 'H') {
            int row = 1;
            int column = 1;
            std::sscanf(std::string(parameters).c_str(), "%d;%d", &row, &column);
            row_ = row;
            column_ = column;
        } else if (final == 'J' && parameters == "2") {
            images_.clear();
        }
    }

    void graphicsCommand(std::string_view body) {
        const std::size_t semicolon = body.find(';');
        std::map<std::string, std::string> keys;
        const std::string_view control = body.substr(0, semicolon);
        for (std::size_t at = 0; at < control.size();) {
            const std::size_t comma = std::min(control.find(',', at), control.size());
            const std::string_view pair = control.substr(at, comma - at);
            const std::size_t equals = pair.find('=');
            keys[std::string(pair.substr(0, equals))] =
                equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1));
            at = comma + 1;
        }
        const std::string payload(semicolon == std::string_view::npos ? std::string_view{}
                                                                      : body.substr(semicolon + 1));
        const auto key = [&](const std::string& name, const std::string& otherwise) {
            return keys.count(name) ? keys.at(name) : otherwise;
        };
        if (open_) {
            images_.at(*open_).payload += payload;
        } else if (key("a", "t") == "d") {
            images_.erase(key("i", ""));
        } else if (key("a", "t") == "T") {
            EXPECT_EQ(key("C", "0"), "1") << "a placement that moves the cursor";
            open_ = key("i", "");
            images_[*open_] = Image{row_,
                                    column_,
                                    std::stoi(key("c", "0")),
                                    std::stoi(key("r", "0")),
                                    std::stoi(key("z", "0")),
                                    key("f", "32"),
                                    payload};
        }
        if (key("m", "0") != "1") {
            open_.reset();
        }
    }

    int row_ = 1;
    int column_ = 1;
    std::map<std::string, Image> images_;
    std::optional<std::string> open_;
};

// While images lie under the text, kitty repaints only the cells an image
// covers, and elsewhere blends new characters over its earlier frames: the
// prompt line showed every earlier prompt at once. So as long as the page
// shows, every cell of the grid, the prompt line too, has an opaque image
// under it, and a ground that is no page image is black.
TEST(KittyDisplay, WhileThePageShowsEveryCellHasAnOpaqueImageUnderIt) {
    std::string out;
    TerminalDisplay display([&](std::string_view bytes) { out += bytes; }, Charset::Utf8,
                            makePixelRenderer(makeKittyProtocol(), Charset::Utf8),
                            CellPixels{8, 16}, WindowSize{25, 80, 0, 0});
    KittyScreen kitty;
    const auto present = [&](const ScreenModel& screen) {
        out.clear();
        display.present(screen);
        EXPECT_FALSE(hasScrollingControls(out));
        kitty.feed(out);
    };
    const auto write = [](ScreenModel& screen, int row, std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            testing::drawGlyph(screen, row, static_cast<int>(i) + 1,
                               static_cast<std::uint8_t>(text[i]));
        }
    };
    const auto expectCovered = [&](const char* step) {
        SCOPED_TRACE(step);
        for (int row = 1; row <= kRows; ++row) {
            int bare = 0;
            for (int column = 1; column <= kColumns; ++column) {
                bare += kitty.opaqueUnder(row, column) ? 0 : 1;
            }
            EXPECT_EQ(bare, 0) << "cells of row " << row << " with no image under them";
        }
        for (const auto& [id, image] : kitty.images()) {
            if (image.format == "24") {
                const auto pixels = fromBase64(image.payload);
                ASSERT_TRUE(pixels);
                EXPECT_TRUE(std::all_of(pixels->begin(), pixels->end(),
                                        [](std::uint8_t byte) { return byte == 0; }))
                    << "image " << id << " is not black";
            }
        }
    };

    ScreenModel text;
    text.cursorVisible = true;
    write(text, 25, "File to display? CHART.DAT");
    present(text);
    EXPECT_TRUE(kitty.images().empty());

    ScreenModel graphics;
    graphics.mode = ScreenMode::Graphics;
    graphics.cursorVisible = true;
    graphics.cursorColumn = 23;
    write(graphics, 1, "Format? ([1], 2 or 3) ");
    present(graphics);
    expectCovered("the format prompt over the page");
    write(graphics, 1, "Format? ([1], 2 or 3) 1");
    present(graphics);
    expectCovered("a key typed");
    graphics.page = checkerboardPage();
    write(graphics, 25, "Screen:  1");
    present(graphics);
    expectCovered("a page and the screen pause");
    write(graphics, 25, "End [CHART.DAT] Do you want to see another file (Y/N)? ");
    present(graphics);
    expectCovered("the end prompt");

    ScreenModel cleared;
    cleared.mode = ScreenMode::Graphics;
    present(cleared);
    EXPECT_TRUE(kitty.images().empty()) << "a cleared page leaves no image";
    cleared.page = rulesPage();
    present(cleared);
    expectCovered("a page after a cleared one");

    present(text);
    EXPECT_TRUE(kitty.images().empty()) << "the text screen leaves no image";
}

}  // namespace
}  // namespace vyne::host
