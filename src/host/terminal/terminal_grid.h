#pragma once

#include <array>
#include <cstdint>

#include "model/screen_model.h"

namespace vyne::host {

// The colours a cell is shown in: the text screen's light grey on black, or
// the graphics page's white on black, or its black on white (a block symbol
// in reverse video shows its complement), or white on white (a full block
// whose background shows wherever the terminal's glyph falls short); or no
// character at all, where an image shows (the terminal's own background
// under it).
enum class CellStyle : std::uint8_t { Text, Graphics, Image, InvertedGraphics, SolidGraphics };

struct GridCell {
    char32_t character = U' ';
    CellStyle style = CellStyle::Text;

    bool operator==(const GridCell&) const = default;
};

// The characters the terminal shows for the 80 x 25 grid, row by row.
class TerminalGrid {
public:
    GridCell& at(int row, int column) { return cells_[index(row, column)]; }
    const GridCell& at(int row, int column) const { return cells_[index(row, column)]; }

private:
    static constexpr std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + (column - 1));
    }

    std::array<GridCell, ScreenModel::kRows * ScreenModel::kColumns> cells_{};
};

}  // namespace vyne::host
