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

// One way of drawing pixels in a terminal. Each 8 x 8 cell of the page
// covers exactly one terminal cell, scaled by whole pixels so that nothing
// blurs (see ScaledRect), in two colours: foreground white on black.
class PixelProtocol {
public:
    virtual ~PixelProtocol() = default;
    virtual std::string_view name() const = 0;
    // The bytes that draw the cells of rect, starting at the terminal
    // cursor, which the caller has put on the rect's top-left cell. They
    // may move the cursor, leave it anywhere, and never make the terminal
    // scroll. Cells of the rect past the page are left out; a rect with no
    // cell on the page gives no bytes.
    virtual std::string draw(const GraphicsPage& page, CellRect rect, CellPixels cell) = 0;
    // The bytes that remove what draw left, when the page is no longer
    // shown; empty where text output simply covers it.
    virtual std::string erase() { return {}; }
    // What puts back a mode that a drawing switches on for its length, for
    // an end that comes in the middle of one; empty where there is none.
    virtual std::string_view modesOff() const { return {}; }
};

// For a terminal that draws no sixel image larger than largest, where it
// tells: where the page would not fit at the cells' size, it is drawn with
// cells as large as fit, from the top-left corner.
std::unique_ptr<PixelProtocol> makeSixelProtocol(std::optional<ImageSize> largest = std::nullopt);
std::unique_ptr<PixelProtocol> makeKittyProtocol();
std::unique_ptr<PixelProtocol> makeItermProtocol();

}  // namespace vyne::host
