#include "host/terminal/page_lines.h"

#include <gtest/gtest.h>

#include "model/graphics_page.h"

namespace vyne::host {
namespace {

// Indexes into ink and gaps; falling runs from top left to bottom right.
constexpr std::size_t kAcross = 0;
constexpr std::size_t kDown = 1;
constexpr std::size_t kFalling = 2;
constexpr std::size_t kRising = 3;

// Both ends are inclusive, so a rule of n pixels ends at left + n - 1.
void fill(GraphicsPage& page, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            page.setPixel(x, y);
        }
    }
}

// Cell (10, 20) covers pixels x 152..159, y 72..79.
constexpr int kRow = 10;
constexpr int kColumn = 20;
// (20 - 1) * 8 = 152 and (10 - 1) * 8 = 72.
constexpr int kX = 152;
constexpr int kY = 72;

TEST(PageLines, ARuleOfNinePixelsIsALineAndOneOfEightIsNot) {
    GraphicsPage page;
    // The ninth pixel lies in the cell to the left, yet it decides whether this cell's eight
    // count.
    fill(page, kX - 1, kY + 2, kX + 7, kY + 2);  // nine pixels, eight of them in the cell
    EXPECT_EQ(PageLines(page).at(kRow, kColumn).ink[kAcross], 0x0000FF0000000000ULL);
    GraphicsPage shorter;
    fill(shorter, kX, kY + 2, kX + 7, kY + 2);
    EXPECT_EQ(PageLines(shorter).at(kRow, kColumn).ink[kAcross], 0U);
}

TEST(PageLines, ARuleUpToFourPixelsThickIsALineAThickerBandIsNot) {
    GraphicsPage page;
    fill(page, 0, kY + 1, GraphicsPage::kWidth - 1, kY + 4);
    EXPECT_EQ(PageLines(page).at(kRow, kColumn).ink[kAcross], 0x00FFFFFFFF000000ULL);
    GraphicsPage band;
    fill(band, 0, kY + 1, GraphicsPage::kWidth - 1, kY + 5);
    EXPECT_EQ(PageLines(band).at(kRow, kColumn).ink[kAcross], 0U);
}

TEST(PageLines, ALineDownIsFoundDown) {
    GraphicsPage page;
    fill(page, kX + 6, 0, kX + 6, GraphicsPage::kHeight - 1);
    const CellLines lines = PageLines(page).at(kRow, kColumn);
    // Pixel 6 of each line is bit 7 - 6 = 1, hence 0x02 in all eight bytes.
    EXPECT_EQ(lines.ink[kDown], 0x0202020202020202ULL);
    EXPECT_EQ(lines.ink[kAcross], 0U);
}

TEST(PageLines, AOnePixelDiagonalIsALineButCheckerboardsAreNot) {
    GraphicsPage page;
    for (int i = 0; i < GraphicsPage::kHeight; ++i) {
        page.setPixel(i, i);
    }
    // Cell (10, 10) holds the diagonal from its top left to its bottom right.
    EXPECT_EQ(PageLines(page).at(kRow, 10).ink[kFalling], 0x8040201008040201ULL);
    EXPECT_EQ(PageLines(page).at(kRow, 10).ink[kRising], 0U);

    // Pixels alternating, and squares of two pixels alternating, which run
    // along diagonals too but are textures.
    for (const int square : {1, 2}) {
        GraphicsPage checkerboard;
        for (int y = 0; y < GraphicsPage::kHeight; ++y) {
            for (int x = 0; x < GraphicsPage::kWidth; ++x) {
                if ((x / square + y / square) % 2 == 0) {
                    checkerboard.setPixel(x, y);
                }
            }
        }
        const CellLines lines = PageLines(checkerboard).at(kRow, kColumn);
        EXPECT_EQ(lines.ink[kFalling] | lines.ink[kRising], 0U) << "squares of " << square;
    }
}

TEST(PageLines, AGapBetweenLitPixelsIsALineAndAnOpenOneIsNot) {
    GraphicsPage gapped;
    fill(gapped, 0, kY - 8, GraphicsPage::kWidth - 1, kY + 2);
    fill(gapped, 0, kY + 5, GraphicsPage::kWidth - 1, kY + 15);
    // Rows kY + 3 and kY + 4 are unlit, so bytes 3 and 4 from the top are set.
    EXPECT_EQ(PageLines(gapped).at(kRow, kColumn).gaps[kAcross], 0x000000FFFF000000ULL);
    EXPECT_EQ(PageLines(gapped).at(kRow, kColumn).ink[kAcross], 0U) << "the lit parts are thick";

    // Two unlit rows above lit ones, but open to the page's top.
    GraphicsPage open;
    // Rows 0 and 1 have lit pixels below them only, so nothing closes the gap from above.
    fill(open, 0, 2, GraphicsPage::kWidth - 1, 20);
    EXPECT_EQ(PageLines(open).at(1, kColumn).gaps[kAcross], 0U);
}

}  // namespace
}  // namespace vyne::host
