#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/terminal/cell_bits.h"
#include "model/graphics_page.h"

namespace vyne::host {

// The ways a straight line can run through the page.
enum class LineDirection : std::uint8_t { Across, Down, Falling, Rising };
inline constexpr std::size_t kLineDirections = 4;
// Gaps are followed across and down only: a white rule through black.
inline constexpr std::size_t kGapDirections = 2;

// A line is longer than any stroke of the font's printable characters (the
// longest, in "_" and "*", are 8), so that the pieces of letters drawn off
// the text grid are never taken for lines.
inline constexpr int kLineLength = 9;
// The thickest rule or stroke, across or down, that is still a line rather
// than an area.
inline constexpr int kThinLine = 4;

// The pixels of one cell that lie on thin lines, by direction: lit lines,
// and unlit gaps with lit pixels on both sides.
struct CellLines {
    std::array<CellBits, kLineDirections> ink{};
    std::array<CellBits, kGapDirections> gaps{};
};

// Finds the thin lines of a page once, for every cell: pixels on a straight
// run of at least kLineLength pixels across or down where the line is at
// most kThinLine pixels thick, or on a diagonal where it is one pixel thin
// (no pixel of it lit beside it); and the gaps between lit pixels of the
// same kind across and down.
class PageLines {
public:
    // For the cells of text rows firstRow to lastRow (from 1), looking at
    // the rows of pixels around them as far as lines reach.
    explicit PageLines(const GraphicsPage& page, int firstRow = 1,
                       int lastRow = GraphicsPage::kHeight / kCellSide);

    // Cell (row, column) of the text grid, both from 1, within the rows.
    CellLines at(int row, int column) const;

private:
    static constexpr int kWords = GraphicsPage::kWidth / 64;
    using Row = std::array<std::uint64_t, kWords>;
    using Bitmap = std::vector<Row>;

    CellBits cellOf(const Bitmap& bitmap, int row, int column) const;

    int top_;  // the first pixel row kept
    std::array<Bitmap, kLineDirections> ink_;
    std::array<Bitmap, kGapDirections> gaps_;
};

}  // namespace vyne::host
