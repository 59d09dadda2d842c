#pragma once

#include <optional>
#include <string>

#include "host/terminal/locale_charset.h"
#include "host/terminal/terminal_grid.h"

namespace vyne::host {

// A code page 437 character as the terminal shows it: its glyph in
// Unicode, or its ASCII stand-in.
char32_t shownCharacter(std::uint8_t code, Charset charset);

// The characters of the screen model's text grid, as the terminal shows them
// in text mode: code page 437 glyphs in Unicode, or their ASCII stand-ins.
TerminalGrid textGrid(const ScreenModel& screen, Charset charset);

// Brings the terminal's characters up to a wanted grid, writing only the
// cells that differ from what it shows already.
class TextRenderer {
public:
    // The bytes that make the terminal show wanted.
    std::string render(const TerminalGrid& wanted);
    // Forgets what the terminal shows: the next render writes every cell.
    void invalidate() { shown_.reset(); }

private:
    std::optional<TerminalGrid> shown_;
};

}  // namespace vyne::host
