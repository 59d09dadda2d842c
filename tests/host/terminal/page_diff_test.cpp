/*
 * Alters a copy of a page with each case's function and compares the rectangles changedRegions()
 * returns, order included, with the expected ones. Pixels count from 0 and cells from 1, so pixel
 * (x, y) lies in column x / 8 + 1 and row y / 8 + 1.
 */
#include "host/terminal/page_diff.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace vyne::host {
namespace {

// First row, last row, first column, last column.
using Rect = std::array<int, 4>;

std::vector<Rect> rects(const std::vector<CellRect>& regions) {
    std::vector<Rect> out;
    for (const CellRect& r : regions) {
        out.push_back({r.firstRow, r.lastRow, r.firstColumn, r.lastColumn});
    }
    return out;
}

struct DiffCase {
    // Ends up in the test's name, so it must be unique and made of letters and digits.
    std::string name;
    std::function<void(GraphicsPage&)> change;
    std::vector<Rect> expected;
};

class PageDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(PageDiff, FindsTheChangedCells) {
    GraphicsPage before;
    // Set in both pages, so it shows up only where a case clears it: ClearedPixel expects row 100
    // / 8 + 1 = 13, column 300 / 8 + 1 = 38.
    before.setPixel(300, 100);  // unchanged in every case
    GraphicsPage after = before;
    GetParam().change(after);
    EXPECT_EQ(rects(changedRegions(before, after)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PageDiff,
    ::testing::Values(DiffCase{"Nothing", [](GraphicsPage&) {}, {}},
                      DiffCase{"OnePixel",
                               [](GraphicsPage& p) { p.setPixel(8 * 17 + 5, 8 * 24 + 7); },
                               {{25, 25, 18, 18}}},
                      DiffCase{"FirstAndLastCell",
                               [](GraphicsPage& p) {
                                   // Rows 1 and 25 do not touch, so their rectangles stay apart.
                                   p.setPixel(0, 0);
                                   p.setPixel(639, 199);
                               },
                               {{1, 1, 1, 1}, {25, 25, 80, 80}}},
                      DiffCase{"AdjacentRowsMakeOneRect",
                               [](GraphicsPage& p) {
                                   // Column 5 of row 3 and column 10 of row 4: the joined
                                   // rectangle spans both, unchanged cells included.
                                   p.setPixel(8 * 4, 8 * 2);
                                   p.setPixel(8 * 9, 8 * 3 + 4);
                               },
                               {{3, 4, 5, 10}}},
                      DiffCase{
                          "ClearedPixel", [](GraphicsPage& p) { p.clear(); }, {{13, 13, 38, 38}}},
                      DiffCase{"WholePage",
                               [](GraphicsPage& p) {
                                   // Each cell row changes only in columns 1 and 80, which is
                                   // enough to span its full width.
                                   for (int y = 0; y < GraphicsPage::kHeight; ++y) {
                                       p.setPixel(y % 8 == 0 ? 0 : 639, y);
                                   }
                               },
                               {{1, 25, 1, 80}}}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vyne::host
