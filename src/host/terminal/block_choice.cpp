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
// Centres of ink are compared in 1/64 pixel.
constexpr int kCentreScale = 64;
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

// A shape that runs neither across nor down, nor is blank or full: the
// quadrant shapes, which follow a diagonal.
bool followsDiagonal(CellBits shape, CellBits against) {
    const bool across = hasRowCovering(shape, kWholeRow);
    const bool down = hasRowCovering(transposed(shape), kWholeRow);
    return shape != 0 && shape != ~CellBits{0} && across == down && shape != against;
}

// How many of the cell's lines (lit ones in `bits`, gaps in its
// complement) a shape drops.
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

// The centre of a cell's lit pixels, in 1/kCentreScale pixel.
struct Centre {
    int x = 0;
    int y = 0;
};

Centre centreOf(CellBits bits) {
    const int count = countPixels(bits);
    if (count == 0) {
        return {};
    }
    int sumX = 0;
    int sumY = 0;
    for (int y = 0; y < kCellSide; ++y) {
        const unsigned row = rowOf(bits, y);
        sumY += y * countPixels(row);
        for (int x = 0; x < kCellSide; ++x) {
            sumX += (row >> (kCellSide - 1 - x) & 1U) != 0 ? x : 0;
        }
    }
    return {sumX * kCentreScale / count, sumY * kCentreScale / count};
}

struct ShapeFacts {
    int ink;
    Centre centre;
};

const std::array<ShapeFacts, kShownShapes>& shapeFacts() {
    static const std::array<ShapeFacts, kShownShapes> facts = [] {
        std::array<ShapeFacts, kShownShapes> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            const CellBits pixels = shownShapes()[i].pixels;
            table[i] = {countPixels(pixels), centreOf(pixels)};
        }
        return table;
    }();
    return facts;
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
    const Centre centre = centreOf(pixels);

    struct Rank {
        int cost;
        int inkDifference;
        int centreDistance;
        bool operator<(const Rank& other) const {
            if (cost != other.cost) {
                return cost < other.cost;
            }
            if (inkDifference != other.inkDifference) {
                return inkDifference < other.inkDifference;
            }
            return centreDistance < other.centreDistance;
        }
    };
    Rank best{std::numeric_limits<int>::max(), 0, 0};
    BlockChoice choice{nullptr, 0};
    for (std::size_t i = 0; i < kShownShapes; ++i) {
        const ShownShape& shape = shownShapes()[i];
        const ShapeFacts& facts = shapeFacts()[i];
        const int off = countPixels(pixels ^ shape.pixels);
        int cost = off;
        if (set != 0) {
            cost += kLostLine * (linesLost(shape.pixels, set, lines.ink, 0) +
                                 linesLost(~shape.pixels, set, gapLines, kGapBit));
        }
        const bool bothLit = ink != 0 && facts.ink != 0;
        const Rank rank{
            cost, std::abs(ink - facts.ink),
            bothLit ? std::abs(centre.x - facts.centre.x) + std::abs(centre.y - facts.centre.y)
                    : 0};
        if (rank < best) {
            best = rank;
            choice = {&shape, off};
        }
    }
    return choice;
}

}  // namespace vyne::host
