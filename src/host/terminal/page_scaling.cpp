#include "host/terminal/page_scaling.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "model/screen_model.h"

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
                static_cast<std::uint8_t>(byte >> (kCell - 1 - x) & 1U);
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

// The page pixels, first and last, that terminal pixel `at` of a cell
// `size` pixels across shows. In a cell of eight pixels or more each one
// shows one page pixel and every page pixel gets whole terminal pixels; in
// a smaller cell one shows all the page pixels it covers, so that no stroke
// is lost.
std::pair<int, int> sourceSpan(int at, int size) {
    const int first = at * kCell / size;
    const int last = size < kCell ? ((at + 1) * kCell - 1) / size : first;
    return {first, last};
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
    columnMasks_.resize(static_cast<std::size_t>(cellWidth_));
    for (int x = 0; x < cellWidth_; ++x) {
        const auto [first, last] = sourceSpan(x, cellWidth_);
        unsigned mask = 0;
        for (int bit = first; bit <= last; ++bit) {
            mask |= 0x80U >> bit;
        }
        columnMasks_[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(mask);
    }
    expanded_.assign(static_cast<std::size_t>(width_), 0);
    merged_.assign(static_cast<std::size_t>(GraphicsPage::kBytesPerRow), 0);
}

const std::uint8_t* ScaledRect::row(int y) {
    const int cellTop = (rect_.firstRow - 1 + y / cellHeight_) * kCell;
    const auto [first, last] = sourceSpan(y % cellHeight_, cellHeight_);
    const std::pair<int, int> lines{cellTop + first, cellTop + last};
    if (lines == expandedLines_) {
        return expanded_.data();
    }
    expandedLines_ = lines;
    const std::uint8_t* bits = page_.row(lines.first);
    if (lines.second != lines.first) {
        std::copy_n(bits, merged_.size(), merged_.begin());
        for (int line = lines.first + 1; line <= lines.second; ++line) {
            const std::uint8_t* more = page_.row(line);
            for (std::size_t i = 0; i < merged_.size(); ++i) {
                merged_[i] |= more[i];
            }
        }
        bits = merged_.data();
    }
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
            *out++ = (byte & mask) != 0 ? 1 : 0;
        }
    }
    return expanded_.data();
}

void ScaledRect::packRow(int y, std::uint8_t* out) {
    const std::uint8_t* pixels = row(y);
    int x = 0;
    for (; x + 8 <= width_; x += 8) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            byte = byte << 1 | pixels[x + bit];
        }
        *out++ = static_cast<std::uint8_t>(byte);
    }
    if (x < width_) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            byte = byte << 1 | (x + bit < width_ ? pixels[x + bit] : 0U);
        }
        *out = static_cast<std::uint8_t>(byte);
    }
}

}  // namespace vyne::host
