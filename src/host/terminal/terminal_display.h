#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/terminal/locale_charset.h"
#include "host/terminal/page_renderer.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/terminal_event_pump.h"
#include "host/terminal/terminal_grid.h"
#include "host/terminal/text_renderer.h"
#include "host/terminal/window_size.h"
#include "services/display.h"

namespace vyne::host {

// Shows the screen model in the terminal, the grid at its top-left corner:
// text mode as characters, the graphics page through its page renderer (a
// pixel protocol, or symbols). Each present sends only what changed since
// the last; a terminal smaller than the grid gets a notice instead. It takes
// the terminal's new sizes and late answers from the session's event pump.
class TerminalDisplay : public Display, public TerminalEventTarget {
public:
    using Output = std::function<void(std::string_view)>;

    // cellToldByTerminal: the cell size is the terminal's own answer.
    TerminalDisplay(Output output, Charset charset, std::unique_ptr<PageRenderer> renderer,
                    CellPixels cell, WindowSize size, bool cellToldByTerminal = false);

    // Removes the images it left, where the protocol keeps them apart from
    // the text.
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    void present(const ScreenModel& screen) override;
    void beep() override;

    // The terminal has a new size: everything is drawn again. Where the
    // terminal has told its cell size, that size is kept and the terminal
    // asked again (a new font size comes with a resize); otherwise the cell
    // size is what the window size tells.
    void resize(WindowSize size) override;
    // A late answer of the terminal: its cell size is taken.
    void answered(std::string_view answer) override;
    // The terminal's own answer of its cell size; the page is drawn again
    // where it differs.
    void cellSizeAnswered(CellPixels cell);
    // False while the terminal is too small to show the grid.
    bool holdsGrid() const override { return size_.holdsGrid(); }
    // A desktop is there: the notice of a too-small terminal offers the
    // window, and W takes it.
    void offerTheWindow() { offersWindow_ = true; }
    bool offersWindow() const override { return offersWindow_; }

private:
    using CursorCell = std::pair<int, int>;

    std::string drawText(const ScreenModel& screen);
    std::string drawGraphics(const ScreenModel& screen);
    std::string withCursor(const ScreenModel& screen, const std::string& content);
    std::optional<CursorCell> cursorOf(const ScreenModel& screen) const;
    std::string erasePixels();
    void showNotice();
    void forgetShown();
    void remember(const ScreenModel& screen);
    std::string_view clearScreen(ScreenMode mode);
    void sendErase();

    Output output_;
    Charset charset_;
    std::unique_ptr<PageRenderer> renderer_;
    CellPixels cell_;
    bool cellFromTerminal_ = false;
    WindowSize size_;

    std::optional<ScreenModel> last_;
    // What the terminal shows of ours; none after a clear, a resize or the notice.
    std::optional<ScreenMode> shownMode_;
    TextRenderer text_;
    bool cursorShown_ = false;
    CursorCell cursorAt_{0, 0};
    bool noticeShown_ = false;
    bool offersWindow_ = false;
};

}  // namespace vyne::host
