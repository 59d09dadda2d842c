#include "services/console.h"

#include "model/font8x8.h"
#include "services/line_input.h"
#include "services/number_text.h"
#include "services/runtime_failure.h"

namespace vyne {

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCursorRight = 28;
constexpr std::uint8_t kCursorLeft = 29;
constexpr std::uint8_t kTab = 9;
constexpr int kTabWidth = 8;
constexpr int kScrolledPixelRows = ScreenModel::kLastScrollingRow * ScreenModel::kCellSize;

}  // namespace

Console::Console(Display& display, Keyboard& keyboard) : display_(display), keyboard_(keyboard) {}

void Console::clearAll() {
    screen_.cells.fill(ScreenModel::kBlank);
    screen_.page.clear();
    setCursor(1, 1);
}

void Console::setTextMode() {
    if (screen_.mode == ScreenMode::Graphics) {
        screen_.mode = ScreenMode::Text;
        clearAll();
    }
}

void Console::setGraphicsMode() {
    if (screen_.mode == ScreenMode::Text) {
        screen_.mode = ScreenMode::Graphics;
        clearAll();
    }
}

void Console::clearScreen() { clearAll(); }

void Console::hideKeyLine() {
    if (screen_.keyLineShown) {
        screen_.keyLineShown = false;
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            putCell(ScreenModel::kPromptRow, column, ScreenModel::kBlank);
        }
    }
}

void Console::showKeyLine() {
    // The line shows the numbers of the ten function keys, one every eight
    // columns.
    constexpr int kKeyWidth = 8;
    constexpr int kKeys = 10;
    screen_.keyLineShown = true;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        putCell(ScreenModel::kPromptRow, column, ScreenModel::kBlank);
    }
    for (int key = 0; key < kKeys; ++key) {
        putCell(ScreenModel::kPromptRow, 1 + key * kKeyWidth,
                static_cast<std::uint8_t>('0' + (key + 1) % kKeys));
    }
}

void Console::moveCursor(int row, int column, const CallSite& site) {
    const int lastRow = screen_.keyLineShown ? ScreenModel::kLastScrollingRow : ScreenModel::kRows;
    if (row < 1 || row > lastRow || column < 1 || column > ScreenModel::kColumns) {
        failWith(*this, FailureCode::IllegalFunctionCall, LocationCode::of(site));
    }
    setCursor(row, column);
}

void Console::setCursor(int row, int column) {
    screen_.cursorRow = row;
    screen_.cursorColumn = column;
}

void Console::fitItem(int width) {
    const int left = ScreenModel::kColumns + 1 - screen_.cursorColumn;
    if (screen_.cursorColumn != 1 && width > left) {
        lineEnd();
    }
}

void Console::printText(const Text& text) {
    fitItem(static_cast<int>(text.size()));
    writeText(text);
}

void Console::printLine(const Text& text) {
    printText(text);
    lineEnd();
}

void Console::printNumber(double number) {
    const Text item = numberText(number) + ' ';
    fitItem(static_cast<int>(item.size()));
    writeText(item);
}

void Console::writeText(const Text& text) {
    for (const char c : text) {
        writeCharacter(static_cast<std::uint8_t>(c));
    }
}

void Console::writeCharacter(std::uint8_t code) {
    switch (code) {
        case kCarriageReturn:
        case kLineFeed:
            lineEnd();
            return;
        case kBell:
            beep();
            return;
        case kFormFeed:
            clearScreen();
            return;
        case kCursorRight:
            if (++screen_.cursorColumn > ScreenModel::kColumns) {
                nextRow();
            }
            return;
        case kCursorLeft:
            if (screen_.cursorColumn > 1) {
                --screen_.cursorColumn;
            } else if (screen_.cursorRow > 1) {
                setCursor(screen_.cursorRow - 1, ScreenModel::kColumns);
            }
            return;
        case kTab:
            do {
                writeCharacter(ScreenModel::kBlank);
            } while ((screen_.cursorColumn - 1) % kTabWidth != 0);
            return;
        default:
            putCell(screen_.cursorRow, screen_.cursorColumn, code);
            if (++screen_.cursorColumn > ScreenModel::kColumns) {
                nextRow();
            }
    }
}

void Console::lineEnd() { nextRow(); }

void Console::nextRow() {
    screen_.cursorColumn = 1;
    if (screen_.cursorRow < ScreenModel::kLastScrollingRow) {
        ++screen_.cursorRow;
    } else {
        scrollUp();
        screen_.cursorRow = ScreenModel::kLastScrollingRow;
    }
}

void Console::scrollUp() {
    constexpr auto kRowCells = static_cast<std::size_t>(ScreenModel::kColumns);
    auto& cells = screen_.cells;
    std::copy(cells.begin() + kRowCells, cells.begin() + kRowCells * ScreenModel::kLastScrollingRow,
              cells.begin());
    std::fill_n(cells.begin() + kRowCells * (ScreenModel::kLastScrollingRow - 1), kRowCells,
                ScreenModel::kBlank);
    if (screen_.mode == ScreenMode::Graphics) {
        screen_.page.scrollRowsUp(0, kScrolledPixelRows - 1, ScreenModel::kCellSize);
    }
    ++scrollCount_;
}

void Console::putCell(int row, int column, std::uint8_t code) {
    screen_.cell(row, column) = code;
    if (screen_.mode == ScreenMode::Graphics) {
        drawGlyph(row, column, code);
    }
}

void Console::drawGlyph(int row, int column, std::uint8_t code) {
    const Glyph& glyph = glyphFor(code);
    const int top = (row - 1) * ScreenModel::kCellSize;
    for (int line = 0; line < ScreenModel::kCellSize; ++line) {
        screen_.page.row(top + line)[column - 1] = glyph[static_cast<std::size_t>(line)];
    }
}

void Console::beep() { display_.beep(); }

Key Console::pollKey() {
    if (keyboard_.takeBreak()) {
        return Key::character(kCtrlC);
    }
    return keyboard_.poll();
}

Key Console::waitForKey() {
    present();
    for (;;) {
        if (keyboard_.takeBreak()) {
            return Key::character(kCtrlC);
        }
        const Key key = keyboard_.wait();
        if (!key.none()) {
            return key;
        }
    }
}

Text Console::readText(const Text& prompt) { return LineInput(*this).readText(prompt); }

float Console::readNumber(const Text& prompt) { return LineInput(*this).readNumber(prompt); }

void Console::plotPoint(std::int16_t x, std::int16_t y, const CallSite& site) {
    if (screen_.mode != ScreenMode::Graphics) {
        failWith(*this, FailureCode::IllegalFunctionCall, LocationCode::of(site));
    }
    screen_.page.setPixel(x, y);
}

void Console::present() { display_.present(screen_); }

}  // namespace vyne
