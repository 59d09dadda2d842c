#include "host/terminal/text_renderer.h"

#include "host/terminal/terminal_sequences.h"
#include "model/cp437_unicode.h"
#include "model/utf8_encoding.h"

namespace vyne::host {

char32_t shownCharacter(std::uint8_t code, Charset charset) {
    return charset == Charset::Utf8 ? unicodeFor(code)
                                    : static_cast<char32_t>(asciiFallbackFor(code));
}

TerminalGrid textGrid(const ScreenModel& screen, Charset charset) {
    TerminalGrid grid;
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            grid.at(row, column) = {shownCharacter(screen.cell(row, column), charset),
                                    CellStyle::Text};
        }
    }
    return grid;
}

std::string TextRenderer::render(const TerminalGrid& wanted) {
    std::string out;
    std::optional<CellStyle> style;
    // Where the terminal's cursor stands after the last character written;
    // none after the last column, where terminals differ.
    int cursorRow = 0;
    int cursorColumn = 0;
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const GridCell& cell = wanted.at(row, column);
            if (shown_ && shown_->at(row, column) == cell) {
                continue;
            }
            if (row != cursorRow || column != cursorColumn) {
                out += moveTo(row, column);
            }
            if (style != cell.style) {
                out += colours(cell.style);
                style = cell.style;
            }
            appendUtf8(out, cell.character);
            cursorRow = row;
            cursorColumn = column < ScreenModel::kColumns ? column + 1 : 0;
        }
    }
    shown_ = wanted;
    return out;
}

}  // namespace vyne::host
