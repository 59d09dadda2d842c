#include "host/terminal/page_scaling.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "services/screen_model.h"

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

}  // namespace

ScaledRect::ScaledRect(const GraphicsPage& page, CellRect rect, CellPixels cell)
    : page_(page), rect_(cutToPage(rect)) {
    scaleX_ = std::max(cell.width / kCell, 1);
    scaleY_ = std::max(cell.height / kCell, 1);
    // A cell narrower than eight pixels still gets the whole glyph.
    cellWidth_ = std::max(cell.width, kCell * scaleX_);
    cellHeight_ = std::max(cell.height, kCell * scaleY_);
    if (rect_.firstRow <= rect_.lastRow && rect_.firstColumn <= rect_.lastColumn) {
        width_ = columns() * cellWidth_;
        height_ = rows() * cellHeight_;
    }
    expanded_.assign(static_cast<std::size_t>(width_), 0);
    background_.assign(static_cast<std::size_t>(width_), 0);
}

const std::uint8_t* ScaledRect::row(int y) {
    const int withinCell = y % cellHeight_;
    if (withinCell >= kCell * scaleY_) {
        return background_.data();
    }
    const int line = (rect_.firstRow - 1 + y / cellHeight_) * kCell + withinCell / scaleY_;
    if (line == expandedLine_) {
        return expanded_.data();
    }
    expandedLine_ = line;
    const std::uint8_t* bits = page_.row(line);
    std::uint8_t* out = expanded_.data();
    if (scaleX_ == 1 && cellWidth_ == kCell) {
        for (int column = rect_.firstColumn; column <= rect_.lastColumn; ++column, out += kCell) {
            std::memcpy(out, kSpread[bits[column - 1]].data(), kCell);
        }
        return expanded_.data();
    }
    for (int column = rect_.firstColumn; column <= rect_.lastColumn; ++column) {
        std::uint8_t* const cellEnd = out + cellWidth_;
        const unsigned byte = bits[column - 1];
        for (int bit = kCell - 1; bit >= 0; --bit) {
            const auto pixel = static_cast<std::uint8_t>((byte >> bit) & 1U);
            for (int copy = 0; copy < scaleX_; ++copy) {
                *out++ = pixel;
            }
        }
        while (out < cellEnd) {
            *out++ = 0;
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
