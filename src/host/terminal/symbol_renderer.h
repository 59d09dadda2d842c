#pragma once

#include <memory>

#include "host/terminal/locale_charset.h"
#include "host/terminal/page_lines.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/terminal_grid.h"
#include "model/font8x8.h"

namespace vyne::host {

// Shows the graphics page in a terminal without pixel graphics: each cell
// whose pixels are exactly a character of Vyne's font as that character
// where it stands among text (so that text on the page stays legible, and a
// piece of a picture that happens to look like a letter stays a picture),
// the shapes and lines of the rest as Unicode block symbols, in reverse
// video where only a block's complement has the shape (ASCII art where the
// charset has no blocks), and textures that no block draws (halftones) as
// the shade nearest their share of ink.
class SymbolRenderer {
public:
    explicit SymbolRenderer(Charset charset);
    ~SymbolRenderer();
    SymbolRenderer(const SymbolRenderer&) = delete;
    SymbolRenderer& operator=(const SymbolRenderer&) = delete;

    // Sets the cells of rect in grid to what shows the page there.
    void render(const ScreenModel& screen, CellRect rect, TerminalGrid& grid);

private:
    struct Chafa;

    GridCell unicodeCell(const Glyph& pixels, const CellLines& lines) const;
    GridCell textCell(std::uint8_t code) const;

    Charset charset_;
    std::unique_ptr<Chafa> chafa_;  // for ASCII art only
};

}  // namespace vyne::host
