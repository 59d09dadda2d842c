#pragma once

#include <memory>

#include "host/terminal/locale_charset.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/terminal_grid.h"

namespace vyne::host {

// Shows the graphics page in a terminal without pixel graphics: each cell
// whose pixels are exactly a character of Vyne's font as that character, so
// that text on the page stays legible, and the rest as Unicode block
// symbols (ASCII art where the charset has no blocks).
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

    Charset charset_;
    std::unique_ptr<Chafa> chafa_;
};

}  // namespace vyne::host
