#include "host/terminal/block_choice.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace vyne::host {

namespace {

constexpr unsigned kLeftHalfRow = 0xF0U;
constexpr unsigned kRightHalfRow = 0x0FU;
constexpr int kHalfNeeded = 2;  // columns (rows) of a half a line must cover
constexpr int kGapBit = 4;
// The two diagonal pairs of quadrants, upper left with lower right (a
// falling line) and upper right with lower left (a rising one).
constexpr CellBits kFallingQuadrants = 0xF0F0F0F00F0F0F0FULL;
constexpr CellBits kRisingQuadrants = ~kFallingQuadrants;

constexpr std::size_t index(LineDirection direction) { return static_cast<std::size_t>(direction); }

// The columns a cell's pixels are lit in, as a row byte.
unsigned columnsOf(CellBits bits) {
    unsigned columns = 0;
    for (int y = 0; y < kCellSide; ++y) {
        columns |= rowOf(bits, y);
    }
    return columns;
}

bool countsAcross(CellBits line) {
    return countPixels(line) >= kLinePixelsInCell &&
           countPixels(columnsOf(line)) >= kLineSpanInCell;
}

bool countsDown(CellBits line) { return countsAcross(transposed(line)); }

// The part of a row a shape must light to show a line across whose pixels
// are `line`: each half of the cell the line covers two columns of.
unsigned rowNeeded(CellBits line) {
    const unsigned columns = columnsOf(line);
    unsigned needed = 0;
    if (countPixels(columns & kLeftHalfRow) >= kHalfNeeded) {
        needed |= kLeftHalfRow;
    }
    if (countPixels(columns & kRightHalfRow) >= kHalfNeeded) {
        needed |= kRightHalfRow;
    }
    return needed == 0 ? kWholeRow : needed;
}

// The rows a shape may light across to show a line across whose pixels are
// `line`: those of the half of the cell the line lies in, or any row for a
// line over the middle.
unsigned rowsAllowed(CellBits line) {
    const unsigned rows = columnsOf(transposed(line));
    if ((rows & kRightHalfRow) == 0) {
        return kLeftHalfRow;  // the upper rows, 0 to 3
    }
    if ((rows & kLeftHalfRow) == 0) {
        return kRightHalfRow;
    }
    return kWholeRow;
}

// Whether some row of shape among `rows` (bit 7 the top row) lights every
// pixel of `part`.
bool hasRowCoveringAmong(CellBits shape, unsigned part, unsigned rows) {
    for (int y = 0; y < kCellSide; ++y) {
        if ((rows >> (kCellSide - 1 - y) & 1U) != 0 && (rowOf(shape, y) & part) == part) {
            return true;
        }
    }
    return false;
}

bool showsAcross(CellBits shape, CellBits line) {
    return hasRowCoveringAmong(shape, rowNeeded(line), rowsAllowed(line));
}

// Whether a shape can follow a diagonal: neither a bar across or down alone
// nor blank or full, so one to three quadrants; and not `against`, the
// pair of quadrants on the other diagonal.
bool followsDiagonal(CellBits shape, CellBits against) {
    const bool across = hasRowCovering(shape, kWholeRow);
    const bool down = hasRowCovering(transposed(shape), kWholeRow);
    return shape != 0 && shape != ~CellBits{0} && across == down && shape != against;
}

// How many of the lines in `set` from firstBit on a shape drops: the lit
// lines from bit 0, against the shape's pixels, or the gaps from kGapBit,
// against its unlit pixels (passed as `shape`).
int linesLost(CellBits shape, CellLineSet set, const std::array<CellBits, kLineDirections>& lines,
              int firstBit) {
    int lost = 0;
    const auto has = [set, firstBit](LineDirection direction) {
        return (set >> (firstBit + static_cast<int>(direction)) & 1U) != 0;
    };
    if (has(LineDirection::Across) && !showsAcross(shape, lines[index(LineDirection::Across)])) {
        ++lost;
    }
    if (has(LineDirection::Down) &&
        !showsAcross(transposed(shape), transposed(lines[index(LineDirection::Down)]))) {
        ++lost;
    }
    if (firstBit == 0 && has(LineDirection::Falling) && !followsDiagonal(shape, kRisingQuadrants)) {
        ++lost;
    }
    if (firstBit == 0 && has(LineDirection::Rising) && !followsDiagonal(shape, kFallingQuadrants)) {
        ++lost;
    }
    return lost;
}

}  // namespace

CellLineSet linesThrough(const CellLines& lines) {
    unsigned set = 0;
    const auto add = [&set](bool counts, int bit) { set |= counts ? 1U << bit : 0U; };
    add(countsAcross(lines.ink[index(LineDirection::Across)]), 0);
    add(countsDown(lines.ink[index(LineDirection::Down)]), 1);
    add(countPixels(lines.ink[index(LineDirection::Falling)]) >= kLinePixelsInCell, 2);
    add(countPixels(lines.ink[index(LineDirection::Rising)]) >= kLinePixelsInCell, 3);
    add(countsAcross(lines.gaps[index(LineDirection::Across)]), kGapBit);
    add(countsDown(lines.gaps[index(LineDirection::Down)]), kGapBit + 1);
    return static_cast<CellLineSet>(set);
}

BlockChoice chooseBlock(CellBits pixels, const CellLines& lines) {
    const CellLineSet set = linesThrough(lines);
    const std::array<CellBits, kLineDirections> gapLines{lines.gaps[0], lines.gaps[1], 0, 0};
    const int ink = countPixels(pixels);
    int bestCost = std::numeric_limits<int>::max();
    int bestInkDifference = 0;
    BlockChoice choice{nullptr, 0};
    for (const ShownShape& shape : shownShapes()) {
        const int off = countPixels(pixels ^ shape.pixels);
        int cost = off;
        if (set != 0) {
            cost += kLostLine * (linesLost(shape.pixels, set, lines.ink, 0) +
                                 linesLost(~shape.pixels, set, gapLines, kGapBit));
        }
        const int inkDifference = std::abs(ink - countPixels(shape.pixels));
        if (cost < bestCost || (cost == bestCost && inkDifference < bestInkDifference)) {
            bestCost = cost;
            bestInkDifference = inkDifference;
            choice = {&shape, off};
        }
    }
    return choice;
}

}  // namespace vyne::host
