#include "host/terminal/terminal_display.h"

#include <algorithm>
#include <array>
#include <vector>

#include "host/terminal/page_diff.h"
#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/terminal_sequences.h"

namespace vyne::host {

namespace {

// The longest notice that fits the terminal's width is shown, so that even a
// narrow terminal learns the size it needs.
constexpr std::array<std::string_view, 3> kTooSmallNotices{
    "Please enlarge the terminal to at least 80 x 25 characters.",
    "Enlarge the terminal to 80 x 25.",
    "80 x 25",
};

std::string_view tooSmallNotice(int columns) {
    const auto width = static_cast<std::size_t>(std::max(columns, 0));
    for (const std::string_view notice : kTooSmallNotices) {
        if (notice.size() <= width) {
            return notice;
        }
    }
    return kTooSmallNotices.back().substr(0, width);
}
constexpr CellRect kWholeGrid{};

}  // namespace

TerminalDisplay::TerminalDisplay(Output output, Charset charset,
                                 std::unique_ptr<PixelProtocol> pixels, CellPixels cell,
                                 WindowSize size, bool cellToldByTerminal)
    : output_(std::move(output)),
      charset_(charset),
      pixels_(std::move(pixels)),
      cell_(cell),
      cellFromTerminal_(cellToldByTerminal),
      size_(size) {
    if (!pixels_) {
        symbols_ = std::make_unique<SymbolRenderer>(charset_);
    }
}

void TerminalDisplay::present(const ScreenModel& screen) {
    if (!holdsGrid()) {
        remember(screen);
        showNotice();
        return;
    }
    std::string content;
    if (!shownMode_) {
        content += clearScreen();
    }
    if (screen.mode == ScreenMode::Text) {
        content += drawText(screen);
    } else if (pixels_) {
        content += drawPixels(screen);
    } else {
        content += drawSymbols(screen);
    }
    shownMode_ = screen.mode;
    output_(withCursor(screen, content));
    remember(screen);
}

// The screen last presented: what a resize draws again, and, while the
// graphics page is shown, what the next page is compared with.
void TerminalDisplay::remember(const ScreenModel& screen) {
    if (!last_ || &*last_ != &screen) {
        last_ = screen;
    }
}

std::string_view TerminalDisplay::clearScreen() {
    text_.invalidate();
    return kClearScreen;
}

void TerminalDisplay::sendErase() {
    if (const std::string erase = erasePixels(); !erase.empty()) {
        output_(erase);
    }
}

std::string TerminalDisplay::drawText(const ScreenModel& screen) {
    std::string out;
    if (shownMode_ == ScreenMode::Graphics && pixels_) {
        out += erasePixels();
        out += clearScreen();
    }
    out += text_.render(textGrid(screen, charset_));
    return out;
}

TerminalDisplay::~TerminalDisplay() { sendErase(); }

std::string TerminalDisplay::drawPixels(const ScreenModel& screen) {
    std::string out;
    std::vector<CellRect> regions{kWholeGrid};
    if (shownMode_ == ScreenMode::Graphics) {
        regions = changedRegions(last_->page, screen.page);
    } else if (shownMode_) {
        // Text left under an image could show through where it is cleared.
        out += clearScreen();
    }
    for (const CellRect& region : regions) {
        out += moveTo(region.firstRow, region.firstColumn);
        out += pixels_->draw(screen.page, region, cell_);
    }
    return out;
}

std::string TerminalDisplay::drawSymbols(const ScreenModel& screen) {
    std::vector<CellRect> regions{kWholeGrid};
    if (shownMode_ == ScreenMode::Graphics) {
        regions = changedRegions(last_->page, screen.page);
    }
    for (const CellRect& region : regions) {
        symbols_->render(screen, region, symbolGrid_);
    }
    return text_.render(symbolGrid_);
}

std::string TerminalDisplay::withCursor(const ScreenModel& screen, const std::string& content) {
    std::string out;
    const bool written = !content.empty();
    // Hidden while cells are written, so that it does not run across them.
    if (written && cursorShown_) {
        out += kHideCursor;
        cursorShown_ = false;
    }
    out += content;
    if (screen.cursorVisible) {
        const CursorCell at{std::clamp(screen.cursorRow, 1, ScreenModel::kRows),
                            std::clamp(screen.cursorColumn, 1, ScreenModel::kColumns)};
        if (written || !cursorShown_ || at != cursorAt_) {
            out += moveTo(at.first, at.second);
        }
        if (!cursorShown_) {
            out += kShowCursor;
        }
        cursorShown_ = true;
        cursorAt_ = at;
    } else if (cursorShown_) {
        out += kHideCursor;
        cursorShown_ = false;
    }
    return out;
}

void TerminalDisplay::beep() { output_(kBell); }

void TerminalDisplay::resize(WindowSize size) {
    sendErase();
    size_ = size;
    if (pixels_ && cellFromTerminal_) {
        output_(kCellSizeQuery);
    } else if (pixels_) {
        cell_ = cellPixelsOfWindow(size.columns, size.rows, size.widthPixels, size.heightPixels)
                    .value_or(cell_);
    }
    forgetShown();
    if (last_) {
        present(*last_);
    } else if (!holdsGrid()) {
        showNotice();
    }
}

void TerminalDisplay::cellSizeAnswered(CellPixels cell) {
    cellFromTerminal_ = true;
    if (cell.width == cell_.width && cell.height == cell_.height) {
        return;
    }
    sendErase();
    cell_ = cell;
    forgetShown();
    if (last_ && holdsGrid()) {
        present(*last_);
    }
}

void TerminalDisplay::showNotice() {
    if (noticeShown_) {
        return;
    }
    std::string out = erasePixels();
    if (cursorShown_) {
        out += kHideCursor;
        cursorShown_ = false;
    }
    out += kClearScreen;
    out += moveTo(1, 1);
    out += tooSmallNotice(size_.columns);
    output_(out);
    forgetShown();
    noticeShown_ = true;
}

std::string TerminalDisplay::erasePixels() {
    return pixels_ && shownMode_ == ScreenMode::Graphics ? pixels_->erase() : std::string{};
}

void TerminalDisplay::forgetShown() {
    shownMode_.reset();
    noticeShown_ = false;
    text_.invalidate();
}

}  // namespace vyne::host
