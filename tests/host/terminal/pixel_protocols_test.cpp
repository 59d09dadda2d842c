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
#include "model/graphics_page.h"
#include "support/fake_iterm_terminal.h"
#include "support/fake_kitty_terminal.h"
#include "support/fake_sixel_terminal.h"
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

}  // namespace
}  // namespace vyne::host
