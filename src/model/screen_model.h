#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/graphics_page.h"

namespace vyne {

enum class ScreenMode { Text, Graphics };

// What the screen shows: the 80 x 25 text grid and, in graphics mode, the
// 640 x 200 page beneath it. Plain data: the console writes it, a display
// shows it, tests inspect it. Rows and columns count from 1.
struct ScreenModel {
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;
    static constexpr int kCellSize = 8;
    static constexpr int kPromptRow = 25;
    static constexpr int kLastScrollingRow = 24;
    static constexpr std::uint8_t kBlank = 32;

    ScreenModel() { cells.fill(kBlank); }

    ScreenMode mode = ScreenMode::Text;
    // In graphics mode the grid keeps the codes written into each cell while
    // the page holds what is really shown (pixels may have been drawn over).
    std::array<std::uint8_t, kRows * kColumns> cells{};
    GraphicsPage page;
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;
    bool keyLineShown = false;

    std::uint8_t& cell(int row, int column) { return cells[index(row, column)]; }
    std::uint8_t cell(int row, int column) const { return cells[index(row, column)]; }

    // The codes of one row, all 80 of them, for tests and diagnostics.
    std::string rowText(int row) const {
        const auto* first = &cells[index(row, 1)];
        return {reinterpret_cast<const char*>(first), static_cast<std::size_t>(kColumns)};
    }

private:
    static constexpr std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
    }
};

}  // namespace vyne
