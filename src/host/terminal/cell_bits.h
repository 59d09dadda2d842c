#pragma once

#include <cstdint>

#include "model/font8x8.h"

namespace vyne::host {

// The 64 pixels of a text cell in one word: row 0 in the top byte, the
// leftmost pixel of a row in its top bit, as a Glyph's rows put together.
using CellBits = std::uint64_t;

inline constexpr int kCellSide = kGlyphSize;
inline constexpr CellBits kLeftColumn = 0x8080808080808080ULL;
inline constexpr CellBits kRightColumn = 0x0101010101010101ULL;
inline constexpr unsigned kWholeRow = 0xFFU;

constexpr CellBits cellBits(const Glyph& glyph) {
    CellBits bits = 0;
    for (const std::uint8_t row : glyph) {
        bits = (bits << kCellSide) | row;
    }
    return bits;
}

// Pixel row y (0 at the top) as a byte, bit 7 the leftmost pixel.
constexpr unsigned rowOf(CellBits bits, int y) {
    return static_cast<unsigned>(bits >> ((kCellSide - 1 - y) * kCellSide)) & kWholeRow;
}

// How many pixels are set. The compiler's builtin becomes a library call
// where the target has no population count instruction (x86-64 before
// POPCNT, which Debian's baseline does not assume); these few shifts and
// adds are as fast as that instruction's absence allows, everywhere.
constexpr int countPixels(CellBits bits) {
    bits -= (bits >> 1) & 0x5555555555555555ULL;
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

// The cell mirrored on its diagonal: columns become rows.
constexpr CellBits transposed(CellBits bits) {
    // Three rounds of swapping blocks across the diagonal: 1, 2, then 4 pixels.
    CellBits t = (bits ^ (bits >> 7)) & 0x00AA00AA00AA00AAULL;
    bits ^= t ^ (t << 7);
    t = (bits ^ (bits >> 14)) & 0x0000CCCC0000CCCCULL;
    bits ^= t ^ (t << 14);
    t = (bits ^ (bits >> 28)) & 0x00000000F0F0F0F0ULL;
    bits ^= t ^ (t << 28);
    return bits;
}

// Whether some pixel row has every pixel of mask (a byte) set.
constexpr bool hasRowCovering(CellBits bits, unsigned mask) {
    for (int y = 0; y < kCellSide; ++y) {
        if ((rowOf(bits, y) & mask) == mask) {
            return true;
        }
    }
    return false;
}

}  // namespace vyne::host
