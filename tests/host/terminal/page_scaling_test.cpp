#include "host/terminal/page_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/graphics_page.h"

namespace vyne::host {
namespace {

// One page cell with two lines drawn, the rest blank: the outer pixels of
// the top line, the middle two of the next.
constexpr std::uint8_t kTopLine = 0x81;     // X......X
constexpr std::uint8_t kSecondLine = 0x18;  // ...XX...

GraphicsPage pageWithCellAt(int row, int column) {
    GraphicsPage page;
    const int top = (row - 1) * 8;
    page.row(top)[column - 1] = kTopLine;
    page.row(top + 1)[column - 1] = kSecondLine;
    return page;
}

std::vector<std::string> drawnCell(ScaledRect& scaled) {
    std::vector<std::string> lines;
    for (int y = 0; y < scaled.height(); ++y) {
        const std::uint8_t* pixels = scaled.row(y);
        std::string line;
        for (int x = 0; x < scaled.width(); ++x) {
            line += pixels[x] != 0 ? static_cast<char>('0' + pixels[x]) : '.';
        }
        lines.push_back(line);
    }
    return lines;
}

struct CellCase {
    const char* name;
    CellPixels cell;
    std::vector<std::string> expected;
};

// Worked by hand, each pixel's ink level from 0 ('.') to 4 (all ink): on
// cells of eight pixels or more each page pixel gets whole terminal pixels
// (8 x 16 doubles the rows), all ink or none; on smaller cells a terminal
// pixel shows the share of ink of the page pixels it covers, rounded to
// quarters.
const CellCase kCellCases[] = {
    {"Cell8x8",
     {8, 8},
     {"4......4", "...44...", "........", "........", "........", "........", "........",
      "........"}},
    {"Cell8x16",
     {8, 16},
     {"4......4", "4......4", "...44...", "...44...", "........", "........", "........",
      "........", "........", "........", "........", "........", "........", "........",
      "........", "........"}},
    // Across, page pixels 0 and 4 get two terminal pixels; down, lines 0,
    // 2, 4 and 6 get three.
    {"Cell10x20", {10, 20}, {"44.......4", "44.......4", "44.......4", "....444...", "....444...",
                             "..........", "..........", "..........", "..........", "..........",
                             "..........", "..........", "..........", "..........", "..........",
                             "..........", "..........", "..........", "..........", ".........."}},
    // Six pixels across cover page pixels [0, 4/3), [4/3, 8/3), ... : the
    // first holds pixel 0 and a third of pixel 1, so its ink is 3/4.
    // Down, 13 rows show lines y * 8 / 13: rows 0-1 line 0, rows 2-3 line 1.
    {"Cell6x13",
     {6, 13},
     {"3....3", "3....3", "..33..", "..33..", "......", "......", "......", "......", "......",
      "......", "......", "......", "......"}},
    // Seven pixels cover [0, 8/7), [8/7, 16/7), ... both ways. Top row: line
    // 0 at 7/8 and line 1 at 1/8: the corners have 7/8 x 7/8 = 49/64 ink
    // (level 3), the middle pixel half of line 1's two pixels times 1/8
    // (8/64, half a level, rounded up). Second row: line 1 at 6/8: the
    // middle 6/8 x 8/8 = 48/64 (3), its neighbours 6/8 x 3/8 = 18/64 (1).
    {"Cell7x7",
     {7, 7},
     {"3..1..3", "..131..", ".......", ".......", ".......", ".......", "......."}},
    // Nine pixels across show page pixels x * 8 / 9: 0, 0, 1, ... 7, so
    // pixel 0 is doubled; eighteen rows show lines y * 8 / 18: line 0 on
    // rows 0-2, line 1 on rows 3-4.
    {"Cell9x18",
     {9, 18},
     {"44......4", "44......4", "44......4", "....44...", "....44...", ".........", ".........",
      ".........", ".........", ".........", ".........", ".........", ".........", ".........",
      ".........", ".........", ".........", "........."}},
    // Seven across as in 7 x 7; fourteen rows, whole, show lines y * 8 /
    // 14: line 0 on rows 0-1, line 1 on rows 2-3. Line 1's pixels 3 and 4:
    // terminal pixel 2 covers 3/8 of pixel 3 (3/8 ink, a level and a half,
    // rounded up to 2), pixel 3 half of each (all ink), pixel 4 3/8 of 4.
    {"Cell7x14",
     {7, 14},
     {"4.....4", "4.....4", "..242..", "..242..", ".......", ".......", ".......", ".......",
      ".......", ".......", ".......", ".......", ".......", "......."}},
};

class ScaledCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(ScaledCell, DrawsTheCellsPixelsOnItsOwnTerminalCell) {
    const CellCase& c = GetParam();
    const struct {
        int row;
        int column;
    } kPlaces[] = {{1, 1}, {25, 80}, {13, 41}};
    for (const auto place : kPlaces) {
        SCOPED_TRACE("cell at row " + std::to_string(place.row) + ", column " +
                     std::to_string(place.column));
        const GraphicsPage page = pageWithCellAt(place.row, place.column);
        ScaledRect scaled(page, {place.row, place.row, place.column, place.column}, c.cell);
        ASSERT_EQ(scaled.width(), c.cell.width);
        ASSERT_EQ(scaled.height(), c.cell.height);
        EXPECT_EQ(scaled.left(), (place.column - 1) * c.cell.width);
        EXPECT_EQ(scaled.top(), (place.row - 1) * c.cell.height);
        EXPECT_EQ(drawnCell(scaled), c.expected);
    }
}

TEST_P(ScaledCell, LeavesTheNeighbouringCellsBlank) {
    const CellCase& c = GetParam();
    const GraphicsPage page = pageWithCellAt(13, 41);
    ScaledRect scaled(page, {12, 14, 40, 42}, c.cell);
    ASSERT_EQ(scaled.width(), 3 * c.cell.width);
    ASSERT_EQ(scaled.height(), 3 * c.cell.height);
    const std::vector<std::string> lines = drawnCell(scaled);
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            const bool inMiddleCell = x / c.cell.width == 1 && y / c.cell.height == 1;
            const char want = inMiddleCell ? c.expected[static_cast<std::size_t>(y % c.cell.height)]
                                                       [static_cast<std::size_t>(x % c.cell.width)]
                                           : '.';
            ASSERT_EQ(lines[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], want)
                << "at (" << x << ", " << y << ")";
        }
    }
}

TEST_P(ScaledCell, PacksEachRowLeftmostPixelInTheTopBit) {
    const CellCase& c = GetParam();
    const GraphicsPage page = pageWithCellAt(1, 1);
    ScaledRect scaled(page, {1, 1, 1, 3}, c.cell);
    std::vector<std::uint8_t> packed(static_cast<std::size_t>((scaled.width() + 7) / 8));
    for (int y = 0; y < scaled.height(); ++y) {
        scaled.packRow(y, packed.data());
        const std::string& want = c.expected[static_cast<std::size_t>(y)];
        for (int x = 0; x < scaled.width(); ++x) {
            const bool bit = (packed[static_cast<std::size_t>(x / 8)] >> (7 - x % 8) & 1) != 0;
            // Set from half ink up.
            const bool expected = x < c.cell.width && want[static_cast<std::size_t>(x)] != '.' &&
                                  want[static_cast<std::size_t>(x)] >= '2';
            ASSERT_EQ(bit, expected) << "at (" << x << ", " << y << ")";
        }
        const int unused = static_cast<int>(packed.size()) * 8 - scaled.width();
        EXPECT_EQ(packed.back() & ((1U << unused) - 1), 0U) << "padding bits of row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(CellSizes, ScaledCell, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On cells smaller than the page's, no page pixel may be lost: each set
// page pixel lights at least one terminal pixel of its cell.
TEST(ScaledRect, KeepsEveryPagePixelOnCellsSmallerThanThePages) {
    GraphicsPage page;
    std::uint32_t state = 2024;
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        for (int i = 0; i < GraphicsPage::kBytesPerRow; ++i) {
            state = state * 1103515245U + 12345U;
            // Sparse: mostly lone pixels, where a lost stroke would show.
            page.row(y)[i] =
                (state >> 24) < 40 ? static_cast<std::uint8_t>(0x80U >> (state & 7)) : 0;
        }
    }
    for (const CellPixels cell : {CellPixels{6, 13}, CellPixels{7, 7}, CellPixels{5, 6}}) {
        SCOPED_TRACE(std::to_string(cell.width) + " x " + std::to_string(cell.height));
        ScaledRect scaled(page, {1, 25, 1, 80}, cell);
        std::vector<std::string> rows;
        for (int y = 0; y < scaled.height(); ++y) {
            const std::uint8_t* pixels = scaled.row(y);
            rows.emplace_back(pixels, pixels + scaled.width());
        }
        int lost = 0;
        for (int y = 0; y < GraphicsPage::kHeight; ++y) {
            for (int x = 0; x < GraphicsPage::kWidth; ++x) {
                if (!page.pixel(x, y)) {
                    continue;
                }
                // Terminal pixels that cover page pixel (x, y): in its own
                // cell, the span of each axis scaled down.
                const int cellX = x / 8 * cell.width;
                const int cellY = y / 8 * cell.height;
                bool shown = false;
                for (int ty = 0; ty < cell.height && !shown; ++ty) {
                    const bool coversLine =
                        ty * 8 < (y % 8 + 1) * cell.height && (ty + 1) * 8 > (y % 8) * cell.height;
                    for (int tx = 0; coversLine && tx < cell.width && !shown; ++tx) {
                        const bool coversBit = tx * 8 < (x % 8 + 1) * cell.width &&
                                               (tx + 1) * 8 > (x % 8) * cell.width;
                        shown = coversBit && rows[static_cast<std::size_t>(cellY + ty)]
                                                 [static_cast<std::size_t>(cellX + tx)] != 0;
                    }
                }
                lost += shown ? 0 : 1;
            }
        }
        EXPECT_EQ(lost, 0);
    }
}

TEST(ScaledRect, ABlankPageDrawsNoForegroundAtAnyCellSize) {
    const GraphicsPage page;
    for (const CellPixels cell : {CellPixels{8, 16}, CellPixels{9, 18}, CellPixels{6, 13}}) {
        ScaledRect scaled(page, {1, 25, 1, 80}, cell);
        int lit = 0;
        for (int y = 0; y < scaled.height(); ++y) {
            const std::uint8_t* pixels = scaled.row(y);
            for (int x = 0; x < scaled.width(); ++x) {
                lit += pixels[x];
            }
        }
        EXPECT_EQ(lit, 0) << cell.width << " x " << cell.height;
    }
}

TEST(ScaledRect, IsCutToThePageAndEmptyWhenNothingIsLeft) {
    const GraphicsPage page;
    const ScaledRect overhanging(page, {24, 30, 79, 90}, {8, 16});
    EXPECT_EQ(overhanging.columns(), 2);
    EXPECT_EQ(overhanging.rows(), 2);
    EXPECT_EQ(overhanging.width(), 16);
    EXPECT_EQ(overhanging.height(), 32);
    EXPECT_FALSE(overhanging.empty());
    const ScaledRect outside(page, {26, 30, 1, 80}, {8, 16});
    EXPECT_TRUE(outside.empty());
}

}  // namespace
}  // namespace vyne::host
