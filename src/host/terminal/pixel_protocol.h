#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/graphics_page.h"

namespace vyne::host {

// The size of one terminal cell in pixels.
struct CellPixels {
    int width = 8;
    int height = 16;
};

// The largest image a terminal draws, in pixels; it cuts off the rest.
struct ImageSize {
    int width = 0;
    int height = 0;
};

// A rectangle of whole text cells of the page, rows and columns from 1.
struct CellRect {
    int firstRow = 1;
    int lastRow = 25;
    int firstColumn = 1;
    int lastColumn = 80;
};

// The last page row an image may cover: row 25, the prompt line, is always
// written as text (an image on the bottom row can make a terminal scroll).
inline constexpr int kLastImageRow = 24;

// One way of drawing pixels in a terminal. Each 8 x 8 cell of the page
// covers exactly one terminal cell, scaled by whole pixels so that nothing
// blurs where the cells are large enough (see ScaledRect), foreground white
// on black.
class PixelProtocol {
public:
    virtual ~PixelProtocol() = default;
    virtual std::string_view name() const = 0;
    // The bytes that draw the cells of rect, rows 1 to kLastImageRow, with
    // both colours painted: they move the cursor to the image's first cell
    // themselves, may leave it anywhere, and never make the terminal scroll.
    // Cells of the rect past the page are left out; a rect with no cell on
    // the page gives no bytes.
    virtual std::string draw(const GraphicsPage& page, CellRect rect, CellPixels cell) = 0;
    // The bytes that remove what draw left, when the page is no longer
    // shown; empty where text output simply covers it.
    virtual std::string erase() { return {}; }
    // The bytes that lay an opaque black ground under all the cells of the
    // grid, the prompt line too, before the first image after an erase;
    // empty once it is laid, and where text output paints its own cells.
    virtual std::string ground() { return {}; }
    // Whether an image may hide the cursor, so that the cell under it is
    // better written as a character.
    virtual bool coversCursor() const { return false; }
    // Whether only the whole page can be drawn at this cell size (the
    // terminal's largest image makes its cells smaller than the terminal's).
    virtual bool drawsWholePage(CellPixels /*cell*/) const { return false; }
};

// For a terminal that draws no sixel image larger than largest, where it
// tells: where the page would not fit at the cells' size, it is drawn whole
// with cells as large as fit in the proportions of the terminal's, from the
// top-left corner.
std::unique_ptr<PixelProtocol> makeSixelProtocol(std::optional<ImageSize> largest = std::nullopt);
std::unique_ptr<PixelProtocol> makeKittyProtocol();
std::unique_ptr<PixelProtocol> makeItermProtocol();

}  // namespace vyne::host
