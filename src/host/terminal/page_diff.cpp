#include "host/terminal/page_diff.h"

#include <algorithm>
#include <optional>

#include "model/screen_model.h"

namespace vyne::host {

namespace {

bool cellDiffers(const GraphicsPage& before, const GraphicsPage& after, int row, int column) {
    const int top = (row - 1) * ScreenModel::kCellSize;
    for (int y = top; y < top + ScreenModel::kCellSize; ++y) {
        if (before.row(y)[column - 1] != after.row(y)[column - 1]) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<CellRect> changedRegions(const GraphicsPage& before, const GraphicsPage& after) {
    static_assert(GraphicsPage::kBytesPerRow == ScreenModel::kColumns,
                  "one byte of a pixel row is one cell wide");
    std::vector<CellRect> regions;
    std::optional<CellRect> run;
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        int first = 0;
        int last = 0;
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            if (cellDiffers(before, after, row, column)) {
                first = first == 0 ? column : first;
                last = column;
            }
        }
        if (first == 0) {
            if (run) {
                regions.push_back(*run);
                run.reset();
            }
            continue;
        }
        if (run) {
            run->lastRow = row;
            run->firstColumn = std::min(run->firstColumn, first);
            run->lastColumn = std::max(run->lastColumn, last);
        } else {
            run = CellRect{row, row, first, last};
        }
    }
    if (run) {
        regions.push_back(*run);
    }
    return regions;
}

}  // namespace vyne::host
