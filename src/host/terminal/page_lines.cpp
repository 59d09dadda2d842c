#include "host/terminal/page_lines.h"

#include <algorithm>

namespace vyne::host {

namespace {

constexpr int kWordBits = 64;
// Pixel rows looked at beyond the cells asked for: more than a line's
// length and a stroke's thickness together reach.
constexpr int kMargin = 2 * kCellSide;

struct Step {
    int dx;
    int dy;
};

// Along each direction, and across it.
constexpr std::array<Step, kLineDirections> kAlong{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
constexpr std::array<std::size_t, kLineDirections> kAcross{1, 0, 3, 2};
constexpr int kDiagonalRun = 3;

template <typename Row>
Row shiftedRow(const Row& row, int dx) {
    // Pixel x of the result is pixel x + dx of row; 0 past either end.
    Row out{};
    const auto words = static_cast<int>(row.size());
    for (int w = 0; w < words; ++w) {
        const auto at = static_cast<std::size_t>(w);
        if (dx > 0) {
            out[at] = row[at] << dx;
            if (w + 1 < words) {
                out[at] |= row[at + 1] >> (kWordBits - dx);
            }
        } else if (dx < 0) {
            out[at] = row[at] >> -dx;
            if (w > 0) {
                out[at] |= row[at - 1] << (kWordBits + dx);
            }
        } else {
            out[at] = row[at];
        }
    }
    return out;
}

// Pixel (x, y) of the result is pixel (x + dx, y + dy) of bitmap.
template <typename Bitmap>
Bitmap shifted(const Bitmap& bitmap, int dx, int dy) {
    Bitmap out(bitmap.size());
    const auto rows = static_cast<int>(bitmap.size());
    for (int y = 0; y < rows; ++y) {
        const int from = y + dy;
        if (from >= 0 && from < rows) {
            out[static_cast<std::size_t>(y)] =
                shiftedRow(bitmap[static_cast<std::size_t>(from)], dx);
        }
    }
    return out;
}

template <typename Bitmap, typename Operation>
void combine(Bitmap& into, const Bitmap& other, Operation operation) {
    for (std::size_t y = 0; y < into.size(); ++y) {
        for (std::size_t w = 0; w < into[y].size(); ++w) {
            into[y][w] = operation(into[y][w], other[y][w]);
        }
    }
}

template <typename Bitmap>
void andWith(Bitmap& into, const Bitmap& other) {
    combine(into, other, [](std::uint64_t a, std::uint64_t b) { return a & b; });
}

template <typename Bitmap>
void orWith(Bitmap& into, const Bitmap& other) {
    combine(into, other, [](std::uint64_t a, std::uint64_t b) { return a | b; });
}

template <typename Bitmap>
void andNotWith(Bitmap& into, const Bitmap& other) {
    combine(into, other, [](std::uint64_t a, std::uint64_t b) { return a & ~b; });
}

// The pixels of bitmap on a run of at least `length` of its pixels along step.
template <typename Bitmap>
Bitmap runsOfAtLeast(const Bitmap& bitmap, Step step, int length) {
    Bitmap starts = bitmap;
    for (int k = 1; k < length; ++k) {
        andWith(starts, shifted(bitmap, k * step.dx, k * step.dy));
    }
    Bitmap covered = starts;
    for (int k = 1; k < length; ++k) {
        orWith(covered, shifted(starts, -k * step.dx, -k * step.dy));
    }
    return covered;
}

// The unlit pixels whose run of unlit pixels along step is at most
// `thickest` long and has a lit pixel at both ends.
template <typename Bitmap>
Bitmap boundedGaps(const Bitmap& ink, const Bitmap& gaps, Step step, int thickest) {
    // nearest[k - 1][side]: the gaps whose nearest lit pixel, backwards
    // (side 0) or forwards (side 1) along step, is k pixels away.
    std::array<std::array<Bitmap, 2>, kThinLine> nearest;
    for (int side = 0; side < 2; ++side) {
        const int sign = side == 0 ? -1 : 1;
        Bitmap clear = gaps;
        for (int k = 1; k <= thickest; ++k) {
            Bitmap found = clear;
            andWith(found, shifted(ink, sign * k * step.dx, sign * k * step.dy));
            nearest[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(side)] = found;
            andWith(clear, shifted(gaps, sign * k * step.dx, sign * k * step.dy));
        }
    }
    Bitmap bounded(ink.size());
    for (int back = 1; back <= thickest; ++back) {
        for (int ahead = 1; back + ahead - 1 <= thickest; ++ahead) {
            Bitmap both = nearest[static_cast<std::size_t>(back - 1)][0];
            andWith(both, nearest[static_cast<std::size_t>(ahead - 1)][1]);
            orWith(bounded, both);
        }
    }
    return bounded;
}

}  // namespace

PageLines::PageLines(const GraphicsPage& page, int firstRow, int lastRow)
    : top_(std::max(0, (firstRow - 1) * kCellSide - kMargin)) {
    const int bottom = std::min(GraphicsPage::kHeight, lastRow * kCellSide + kMargin);
    const auto rows = static_cast<std::size_t>(bottom - top_);
    Bitmap ink(rows);
    Bitmap gaps(rows);
    for (int y = 0; y < bottom - top_; ++y) {
        const std::uint8_t* bytes = page.row(top_ + y);
        for (int w = 0; w < kWords; ++w) {
            std::uint64_t word = 0;
            for (int b = 0; b < kWordBits / 8; ++b) {
                word = (word << 8) | bytes[w * (kWordBits / 8) + b];
            }
            ink[static_cast<std::size_t>(y)][static_cast<std::size_t>(w)] = word;
            gaps[static_cast<std::size_t>(y)][static_cast<std::size_t>(w)] = ~word;
        }
    }
    // On a diagonal, only pixels that touch no lit pixel beside them (the
    // corners of a checkerboard of squares make no line) nor lie on a run
    // of three along the other diagonal (a checkerboard of pixels is grey).
    Bitmap single = ink;
    for (const Step side : {Step{1, 0}, Step{-1, 0}, Step{0, 1}, Step{0, -1}}) {
        andNotWith(single, shifted(ink, side.dx, side.dy));
    }
    for (std::size_t d = 0; d < kLineDirections; ++d) {
        Bitmap thin = d < kGapDirections ? ink : single;
        andNotWith(thin, runsOfAtLeast(ink, kAlong[kAcross[d]],
                                       d < kGapDirections ? kThinLine + 1 : kDiagonalRun));
        ink_[d] = runsOfAtLeast(thin, kAlong[d], kLineLength);
    }
    for (std::size_t d = 0; d < kGapDirections; ++d) {
        const Bitmap thin = boundedGaps(ink, gaps, kAlong[kAcross[d]], kThinLine);
        gaps_[d] = runsOfAtLeast(thin, kAlong[d], kLineLength);
    }
}

CellBits PageLines::cellOf(const Bitmap& bitmap, int row, int column) const {
    const auto word = static_cast<std::size_t>((column - 1) / 8);
    const int shift = (7 - (column - 1) % 8) * 8;
    CellBits bits = 0;
    for (int line = 0; line < kCellSide; ++line) {
        const auto y = static_cast<std::size_t>((row - 1) * kCellSide + line - top_);
        bits = (bits << kCellSide) | ((bitmap[y][word] >> shift) & kWholeRow);
    }
    return bits;
}

CellLines PageLines::at(int row, int column) const {
    CellLines lines;
    for (std::size_t d = 0; d < kLineDirections; ++d) {
        lines.ink[d] = cellOf(ink_[d], row, column);
    }
    for (std::size_t d = 0; d < kGapDirections; ++d) {
        lines.gaps[d] = cellOf(gaps_[d], row, column);
    }
    return lines;
}

}  // namespace vyne::host
