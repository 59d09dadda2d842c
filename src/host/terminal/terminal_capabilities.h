#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/pixel_protocol.h"

namespace vyne::host {

// What the environment tells about the terminal before it is asked anything.
struct TerminalEnvironment {
    std::string term;          // TERM
    std::string termProgram;   // TERM_PROGRAM
    std::string lcTerminal;    // LC_TERMINAL
    bool kittyWindow = false;  // KITTY_WINDOW_ID set
    bool multiplexer = false;  // inside tmux or screen (TMUX, STY, or their TERM)

    static TerminalEnvironment ofProcess();
};

// What the terminal answered to the start-up queries.
struct TerminalAnswers {
    bool primaryAttributes = false;  // the answer to CSI c came
    bool sixel = false;
    bool kittyGraphics = false;
    std::optional<CellPixels> cellPixels;   // from CSI 16 t
    std::optional<ImageSize> largestSixel;  // from the graphics attributes query
};

enum class GraphicsKind { Kitty, Sixel, Iterm, Symbols };

// Whether the terminal is a window of its own, to be asked the kitty
// graphics query and to resize itself: every terminal but the Linux console
// (which would show the query and has no window) and a multiplexer (which
// would pass both on to a terminal it does not draw in).
bool hasItsOwnWindow(const TerminalEnvironment& environment);

// Notes one answer (as the key decoder delivers it) in answers.
void noteAnswer(TerminalAnswers& answers, std::string_view answer);

// The best way to draw pixels that the terminal has: kitty graphics where
// the terminal answers their query, even where it draws sixel too.
GraphicsKind chooseGraphics(const TerminalEnvironment& environment, const TerminalAnswers& answers);

// The cell size in pixels: the terminal's answer, else what the window size
// tells (pixels over cells), else 8 x 16.
CellPixels cellPixelsFrom(const TerminalAnswers& answers, int columns, int rows, int widthPixels,
                          int heightPixels);
// What the window size tells of the cell size, where it tells anything
// believable.
std::optional<CellPixels> cellPixelsOfWindow(int columns, int rows, int widthPixels,
                                             int heightPixels);

}  // namespace vyne::host
