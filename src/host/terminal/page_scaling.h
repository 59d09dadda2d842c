#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/terminal/pixel_protocol.h"
#include "model/screen_model.h"

namespace vyne::host {

// The pixels that draw a rect of the page in the terminal. Each 8 x 8 page
// cell covers exactly its own terminal cell, so the page covers exactly the
// 80 x 25 cells and a rect drawn later lines up with what was drawn before.
// Along an axis whose cells are eight pixels or more, scaling is by whole
// pixels, never blurred: every page pixel gets one or more whole terminal
// pixels, as evenly as they go (on 8 x 16 cells the rows are doubled).
// Along an axis whose cells are smaller, a terminal pixel shows the share of
// ink of the page pixels it covers, as one of kInkLevels greys, so that
// halftones keep their density and thin strokes stay visible.
inline constexpr int kInkLevels = 5;
inline constexpr std::uint8_t kFullInk = kInkLevels - 1;

class ScaledRect {
public:
    // The rect is first cut to the page; a rect with nothing left is empty.
    ScaledRect(const GraphicsPage& page, CellRect rect, CellPixels cell);

    bool empty() const { return width_ == 0 || height_ == 0; }
    const CellRect& rect() const { return rect_; }
    int columns() const { return rect_.lastColumn - rect_.firstColumn + 1; }
    int rows() const { return rect_.lastRow - rect_.firstRow + 1; }
    int width() const { return width_; }
    int height() const { return height_; }
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }
    // Where the rect's top-left pixel is, counted from the page's.
    int left() const { return (rect_.firstColumn - 1) * cellWidth_; }
    int top() const { return (rect_.firstRow - 1) * cellHeight_; }

    // Whether pixels can be greys between background and foreground.
    bool hasGreys() const {
        return cellWidth_ < ScreenModel::kCellSize || cellHeight_ < ScreenModel::kCellSize;
    }
    // Pixel row y of the rect, one byte a pixel: the ink level, 0 for the
    // background to kFullInk for the foreground. The bytes stay valid until
    // the next call.
    const std::uint8_t* row(int y);
    // Pixel row y packed eight pixels a byte, leftmost in bit 7 (set from
    // half ink up), into (width() + 7) / 8 bytes at out.
    void packRow(int y, std::uint8_t* out);

private:
    const std::uint8_t* greyRow(int y);

    const GraphicsPage& page_;
    CellRect rect_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    // The page line that expanded_ holds, where the pixels are whole.
    int expandedLine_ = -1;
    // For each pixel across a cell, the bits of the page byte it shows.
    std::vector<std::uint8_t> columnMasks_;
    std::vector<std::uint8_t> expanded_;
    // Where the cells are smaller than the page's: for each terminal pixel
    // across (down) a cell, the share of each page pixel it covers, in
    // units that add up to weightSum.
    std::vector<std::array<int, ScreenModel::kCellSize>> columnWeights_;
    std::vector<std::array<int, ScreenModel::kCellSize>> rowWeights_;
    int columnWeightSum_ = 1;
    int rowWeightSum_ = 1;
    int expandedGreyRow_ = -1;
};

}  // namespace vyne::host
