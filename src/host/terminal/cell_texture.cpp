#include "host/terminal/cell_texture.h"

namespace vyne::host {

namespace {

constexpr CellBits kTopRow = 0xFF00000000000000ULL;

// The pixels whose neighbour on one side is set in bits.
constexpr CellBits leftSet(CellBits bits) { return (bits >> 1) & ~kLeftColumn; }
constexpr CellBits rightSet(CellBits bits) { return (bits << 1) & ~kRightColumn; }
constexpr CellBits aboveSet(CellBits bits) { return bits >> kCellSide; }
constexpr CellBits belowSet(CellBits bits) { return bits << kCellSide; }

// The grain of one colour: pixels with no neighbour of their colour, and
// pixels that touch their colour only on both diagonals.
int grainOf(CellBits bits) {
    const CellBits beside = leftSet(bits) | rightSet(bits) | aboveSet(bits) | belowSet(bits);
    const CellBits falling = aboveSet(leftSet(bits)) | belowSet(rightSet(bits));
    const CellBits rising = aboveSet(rightSet(bits)) | belowSet(leftSet(bits));
    const CellBits alone = bits & ~beside & ~falling & ~rising;
    const CellBits checkered = bits & ~beside & falling & rising;
    return countPixels(alone | checkered);
}

int changesOf(CellBits bits) {
    return countPixels((bits ^ (bits >> 1)) & ~kLeftColumn) +
           countPixels((bits ^ (bits >> kCellSide)) & ~kTopRow);
}

// Pieces of at least kStrokePixels pixels, touching across, down or aslant.
int strokesOf(CellBits bits) {
    int strokes = 0;
    while (bits != 0) {
        CellBits piece = bits & (~bits + 1);
        for (;;) {
            const CellBits wide = piece | leftSet(piece) | rightSet(piece);
            const CellBits grown = (wide | aboveSet(wide) | belowSet(wide)) & bits;
            if (grown == piece) {
                break;
            }
            piece = grown;
        }
        bits &= ~piece;
        strokes += countPixels(piece) >= kStrokePixels ? 1 : 0;
    }
    return strokes;
}

}  // namespace

bool isTexture(CellBits pixels, int blockPixelsOff) {
    if (grainOf(pixels) + grainOf(~pixels) >= kTextureGrain) {
        return true;
    }
    return blockPixelsOff >= kHatchingMissed && changesOf(pixels) >= kHatchingChanges &&
           strokesOf(pixels) >= kHatchingStrokes;
}

}  // namespace vyne::host
