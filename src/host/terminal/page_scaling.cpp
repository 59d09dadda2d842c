#include "host/terminal/page_scaling.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace vyne::host {

namespace {

constexpr int kCell = ScreenModel::kCellSize;

// Each byte of a page row spread to one byte a pixel, for cells drawn at
// their own size.
constexpr auto kSpread = [] {
    std::array<std::array<std::uint8_t, kCell>, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        for (int x = 0; x < kCell; ++x) {
            table[byte][static_cast<std::size_t>(x)] =
                (byte >> (kCell - 1 - x) & 1U) != 0 ? kFullInk : 0;
        }
    }
    return table;
}();

CellRect cutToPage(CellRect rect) {
    rect.firstRow = std::max(rect.firstRow, 1);
    rect.firstColumn = std::max(rect.firstColumn, 1);
    rect.lastRow = std::min(rect.lastRow, ScreenModel::kRows);
    rect.lastColumn = std::min(rect.lastColumn, ScreenModel::kColumns);
    return rect;
}

// The page pixel that terminal pixel `at` of a cell `size` pixels across
// shows, where the cell is eight pixels or more: each page pixel gets whole
// terminal pixels.
int sourcePixel(int at, int size) { return at * kCell / size; }

// Where the cell is smaller: how much of each page pixel terminal pixel
// `at` covers. Terminal pixel at spans [at * 8, (at + 1) * 8) and page pixel
// p spans [p * size, (p + 1) * size), in units of 1 / (8 * size) of a cell;
// the shares of one terminal pixel add up to 8.
std::array<int, kCell> coverage(int at, int size) {
    std::array<int, kCell> shares{};
    const int first = at * kCell;
    const int end = first + kCell;
    for (int p = 0; p < kCell; ++p) {
        const int overlap = std::min(end, (p + 1) * size) - std::max(first, p * size);
        shares[static_cast<std::size_t>(p)] = std::max(overlap, 0);
    }
    return shares;
}

// For a cell of size pixels: the shares of each terminal pixel across it,
// one whole page pixel each where the cell is eight pixels or more.
std::vector<std::array<int, kCell>> weightsFor(int size) {
    std::vector<std::array<int, kCell>> weights(static_cast<std::size_t>(size));
    for (int at = 0; at < size; ++at) {
        if (size >= kCell) {
            weights[static_cast<std::size_t>(at)].at(
                static_cast<std::size_t>(sourcePixel(at, size))) = 1;
        } else {
            weights[static_cast<std::size_t>(at)] = coverage(at, size);
        }
    }
    return weights;
}

}  // namespace

ScaledRect::ScaledRect(const GraphicsPage& page, CellRect rect, CellPixels cell)
    : page_(page), rect_(cutToPage(rect)) {
    cellWidth_ = std::max(cell.width, 1);
    cellHeight_ = std::max(cell.height, 1);
    if (rect_.firstRow <= rect_.lastRow && rect_.firstColumn <= rect_.lastColumn) {
        width_ = columns() * cellWidth_;
        height_ = rows() * cellHeight_;
    }
    if (hasGreys()) {
        columnWeights_ = weightsFor(cellWidth_);
        rowWeights_ = weightsFor(cellHeight_);
        columnWeightSum_ = cellWidth_ < kCell ? kCell : 1;
        rowWeightSum_ = cellHeight_ < kCell ? kCell : 1;
    } else {
        columnMasks_.resize(static_cast<std::size_t>(cellWidth_));
        for (int x = 0; x < cellWidth_; ++x) {
            columnMasks_[static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(0x80U >> sourcePixel(x, cellWidth_));
        }
    }
    expanded_.assign(static_cast<std::size_t>(width_), 0);
}

const std::uint8_t* ScaledRect::row(int y) {
    if (hasGreys()) {
        return greyRow(y);
    }
    const int line =
        (rect_.firstRow - 1 + y / cellHeight_) * kCell + sourcePixel(y % cellHeight_, cellHeight_);
    if (line == expandedLine_) {
        return expanded_.data();
    }
    expandedLine_ = line;
    const std::uint8_t* bits = page_.row(line);
    std::uint8_t* out = expanded_.data();
    if (cellWidth_ == kCell) {
        for (int column = rect_.firstColumn; column <= rect_.lastColumn; ++column, out += kCell) {
            std::memcpy(out, kSpread[bits[column - 1]].data(), kCell);
        }
        return expanded_.data();
    }
    for (int column = rect_.firstColumn; column <= rect_.lastColumn; ++column) {
        const unsigned byte = bits[column - 1];
        for (const std::uint8_t mask : columnMasks_) {
            *out++ = (byte & mask) != 0 ? kFullInk : 0;
        }
    }
    return expanded_.data();
}

// Each terminal pixel's ink: the shares of the page pixels it covers that
// are set, over all it covers, rounded to the nearest of the levels.
const std::uint8_t* ScaledRect::greyRow(int y) {
    if (y == expandedGreyRow_) {
        return expanded_.data();
    }
    expandedGreyRow_ = y;
    const int cellTop = (rect_.firstRow - 1 + y / cellHeight_) * kCell;
    const std::array<int, kCell>& down = rowWeights_[static_cast<std::size_t>(y % cellHeight_)];
    const int total = columnWeightSum_ * rowWeightSum_;
    std::uint8_t* out = expanded_.data();
    for (int column = rect_.firstColumn; column <= rect_.lastColumn; ++column) {
        // The ink of each page pixel column of the cell, weighed down the
        // lines this row covers; the same for every terminal pixel across.
        std::array<int, kCell> inkDown{};
        for (int line = 0; line < kCell; ++line) {
            const int lineShare = down[static_cast<std::size_t>(line)];
            if (lineShare == 0) {
                continue;
            }
            const unsigned byte = page_.row(cellTop + line)[column - 1];
            for (int bit = 0; bit < kCell; ++bit) {
                if ((byte >> (kCell - 1 - bit) & 1U) != 0) {
                    inkDown[static_cast<std::size_t>(bit)] += lineShare;
                }
            }
        }
        for (const std::array<int, kCell>& across : columnWeights_) {
            int ink = 0;
            for (std::size_t bit = 0; bit < inkDown.size(); ++bit) {
                ink += inkDown[bit] * across[bit];
            }
            *out++ = static_cast<std::uint8_t>((ink * kFullInk * 2 + total) / (total * 2));
        }
    }
    return expanded_.data();
}

void ScaledRect::packRow(int y, std::uint8_t* out) {
    const std::uint8_t* pixels = row(y);
    constexpr std::uint8_t kHalfInk = (kFullInk + 1) / 2;
    int x = 0;
    for (; x + 8 <= width_; x += 8) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            byte = byte << 1 | (pixels[x + bit] >= kHalfInk ? 1U : 0U);
        }
        *out++ = static_cast<std::uint8_t>(byte);
    }
    if (x < width_) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            byte = byte << 1 | (x + bit < width_ && pixels[x + bit] >= kHalfInk ? 1U : 0U);
        }
        *out = static_cast<std::uint8_t>(byte);
    }
}

}  // namespace vyne::host
