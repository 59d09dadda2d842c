#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/terminal/locale_charset.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/terminal_sequences.h"
#include "host/terminal/text_renderer.h"
#include "model/screen_model.h"

namespace vyne::host {

// How the graphics page reaches the terminal, chosen once for a session:
// as images in one of the pixel protocols, or as characters.
class PageRenderer {
public:
    virtual ~PageRenderer() = default;
    // "kitty", "sixel", "iterm2" or "symbols".
    virtual std::string_view name() const = 0;
    // The bytes that bring the cells of regions to what screen's page shows
    // at this cell size; cells written as characters go through text, the
    // display's record of the characters the terminal shows.
    virtual std::string draw(const ScreenModel& screen, const std::vector<CellRect>& regions,
                             CellPixels cell, TextRenderer& text) = 0;
    // The bytes that write the cell under the cursor as its character where
    // an image could hide the cursor (after draw); empty elsewhere.
    virtual std::string underCursor(const ScreenModel& /*screen*/, int /*row*/, int /*column*/) {
        return {};
    }
    // Whether the cell a cursor leaves has to be drawn again.
    virtual bool coversCursor() const { return false; }
    // The bytes that remove images left when the page is no longer shown.
    virtual std::string erase() { return {}; }
    // Forgets what the renderer drew, as the terminal forgets it at a clear,
    // and returns the bytes that clear the screen before the page is drawn.
    virtual std::string_view clear() { return clearScreenSequence(); }
    // Whether the drawing depends on the cell size in pixels.
    virtual bool drawsPixels() const { return false; }
};

std::unique_ptr<PageRenderer> makePixelRenderer(std::unique_ptr<PixelProtocol> protocol,
                                                Charset charset);
std::unique_ptr<PageRenderer> makeSymbolsRenderer(Charset charset);

}  // namespace vyne::host
