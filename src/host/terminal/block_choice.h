#pragma once

#include <cstdint>

#include "host/terminal/cell_bits.h"
#include "host/terminal/page_lines.h"
#include "host/terminal/symbol_coverage.h"

namespace vyne::host {

// A thin line counts in a cell when this many of its pixels lie there, over
// this many of the cell's columns (a line across) or rows (a line down):
// the end of a stroke that only touches the cell does not.
inline constexpr int kLinePixelsInCell = 4;
inline constexpr int kLineSpanInCell = 4;
// What a shape that drops one of the cell's lines, or shows it running the
// wrong way, costs in pixels: half the cell, so that a line shows whenever
// some shape shows it at all closely; even two crossing lines of one pixel,
// which only three quadrants show, 26 pixels dearer than a bar alone.
inline constexpr int kLostLine = 32;

// The thin lines that run through a cell, as bits: lit lines by
// LineDirection from bit 0, gaps across and down from bit 4.
using CellLineSet = std::uint8_t;
CellLineSet linesThrough(const CellLines& lines);

struct BlockChoice {
    const ShownShape* shape;
    int pixelsOff;
};

// The shape that shows a cell best: the fewest pixels off, where each line
// of the cell that the shape does not show (a shape with no lit row over
// the part of the cell that a line across covers; no lit column for a line
// down; a bar either way for a diagonal; the same with unlit rows and
// columns for a gap) costs kLostLine more. Of two as good, the one nearer
// the cell's share of ink, then the first in shownShapes().
BlockChoice chooseBlock(CellBits pixels, const CellLines& lines);

}  // namespace vyne::host
