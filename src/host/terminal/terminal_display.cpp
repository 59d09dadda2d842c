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
// narrow terminal learns the size it needs and how to leave; where a desktop
// is there it also learns that W opens the window.
struct TooSmallNotice {
    std::string_view plain;
    std::string_view withWindow;
};
constexpr std::array<TooSmallNotice, 4> kTooSmallNotices{{
    {"Please enlarge the terminal to at least 80 x 25 characters, or press Ctrl-C to quit.",
     "Please enlarge the terminal to at least 80 x 25 characters, press W for a window, or "
     "Ctrl-C to quit."},
    {"Enlarge the terminal to 80 x 25, or press Ctrl-C to quit.",
     "Enlarge the terminal to 80 x 25, press W for a window, or Ctrl-C to quit."},
    {"Enlarge to 80 x 25 or Ctrl-C quits", "Enlarge to 80 x 25, W: window, Ctrl-C: quit"},
    {"80 x 25", "80 x 25 or W"},
}};

std::string_view tooSmallNotice(int columns, bool offersWindow) {
    const auto width = static_cast<std::size_t>(std::max(columns, 0));
    const auto textOf = [offersWindow](const TooSmallNotice& notice) {
        return offersWindow ? notice.withWindow : notice.plain;
    };
    for (const TooSmallNotice& notice : kTooSmallNotices) {
        if (textOf(notice).size() <= width) {
            return textOf(notice);
        }
    }
    return textOf(kTooSmallNotices.back()).substr(0, width);
}
constexpr CellRect kWholeGrid{};

bool blank(const GraphicsPage& page) {
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        const std::uint8_t* row = page.row(y);
        if (std::any_of(row, row + GraphicsPage::kBytesPerRow,
                        [](std::uint8_t byte) { return byte != 0; })) {
            return false;
        }
    }
    return true;
}

}  // namespace

TerminalDisplay::TerminalDisplay(Output output, Charset charset,
                                 std::unique_ptr<PageRenderer> renderer, CellPixels cell,
                                 WindowSize size, bool cellToldByTerminal)
    : output_(std::move(output)),
      charset_(charset),
      renderer_(std::move(renderer)),
      cell_(cell),
      cellFromTerminal_(cellToldByTerminal),
      size_(size) {}

void TerminalDisplay::present(const ScreenModel& screen) {
    if (!holdsGrid()) {
        remember(screen);
        showNotice();
        return;
    }
    std::string content;
    if (!shownMode_) {
        content += clearScreen(screen.mode);
    }
    content += screen.mode == ScreenMode::Text ? drawText(screen) : drawGraphics(screen);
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

std::string_view TerminalDisplay::clearScreen(ScreenMode mode) {
    text_.invalidate();
    return mode == ScreenMode::Text ? clearScreenSequence() : renderer_->clear();
}

void TerminalDisplay::sendErase() {
    if (const std::string erase = erasePixels(); !erase.empty()) {
        output_(erase);
    }
}

std::string TerminalDisplay::drawText(const ScreenModel& screen) {
    std::string out;
    if (shownMode_ == ScreenMode::Graphics) {
        out += erasePixels();
        out += clearScreen(ScreenMode::Text);
    }
    out += text_.render(textGrid(screen, charset_));
    return out;
}

TerminalDisplay::~TerminalDisplay() { sendErase(); }

std::optional<TerminalDisplay::CursorCell> TerminalDisplay::cursorOf(
    const ScreenModel& screen) const {
    if (!screen.cursorVisible) {
        return std::nullopt;
    }
    return CursorCell{std::clamp(screen.cursorRow, 1, ScreenModel::kRows),
                      std::clamp(screen.cursorColumn, 1, ScreenModel::kColumns)};
}

std::string TerminalDisplay::drawGraphics(const ScreenModel& screen) {
    std::string out;
    const std::optional<CursorCell> cursor = cursorOf(screen);
    std::vector<CellRect> regions{kWholeGrid};
    if (shownMode_ == ScreenMode::Graphics && blank(screen.page) && !blank(last_->page)) {
        // A cleared page clears the terminal: nothing of the old one stays,
        // not even where a cursor was drawn over an image.
        out += erasePixels();
        out += clearScreen(ScreenMode::Graphics);
        regions.clear();
    } else if (shownMode_ == ScreenMode::Graphics) {
        regions = changedRegions(last_->page, screen.page);
        // Where the cursor stood over an image the terminal may have left
        // the cell blank; it is drawn again once the cursor leaves it.
        if (renderer_->coversCursor() && cursorShown_ && cursor != cursorAt_) {
            regions.push_back(
                CellRect{cursorAt_.first, cursorAt_.first, cursorAt_.second, cursorAt_.second});
        }
    } else if (shownMode_) {
        // Text left under an image could show through where it is cleared.
        out += clearScreen(ScreenMode::Graphics);
    }
    out += renderer_->draw(screen, regions, cell_, text_);
    if (cursor) {
        out += renderer_->underCursor(screen, cursor->first, cursor->second);
    }
    return out;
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
    if (const std::optional<CursorCell> at = cursorOf(screen)) {
        if (written || !cursorShown_ || *at != cursorAt_) {
            out += moveTo(at->first, at->second);
        }
        if (!cursorShown_) {
            out += kShowCursor;
        }
        cursorShown_ = true;
        cursorAt_ = *at;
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
    if (renderer_->drawsPixels() && cellFromTerminal_) {
        output_(kCellSizeQuery);
    } else if (renderer_->drawsPixels()) {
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

void TerminalDisplay::answered(std::string_view answer) {
    TerminalAnswers late;
    noteAnswer(late, answer);
    if (late.cellPixels) {
        cellSizeAnswered(*late.cellPixels);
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
    out += clearScreenSequence();
    out += moveTo(1, 1);
    out += tooSmallNotice(size_.columns, offersWindow_);
    output_(out);
    forgetShown();
    noticeShown_ = true;
}

std::string TerminalDisplay::erasePixels() {
    return shownMode_ == ScreenMode::Graphics ? renderer_->erase() : std::string{};
}

void TerminalDisplay::forgetShown() {
    shownMode_.reset();
    noticeShown_ = false;
    text_.invalidate();
}

}  // namespace vyne::host
