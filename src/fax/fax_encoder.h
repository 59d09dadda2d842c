#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fax/fax_format.h"
#include "model/graphics_page.h"

namespace vyne::fax {

inline constexpr int kPageWidth = GraphicsPage::kWidth;

// Six pixel rows of a picture, top row first, packed as BitmapWriter rows
// and cut at the page width.
using BandRows = std::array<std::array<std::uint8_t, GraphicsPage::kBytesPerRow>, kBandHeight>;

// The character that draws a column pattern (0 to 63) and nothing else.
// "0" to "o" draw their patterns, except "K", which opens a control
// sequence; pattern 27 is written with code 139, printable in code page
// 437, which still draws pattern 27 should a seven-bit line clear its top
// bit (code 11).
std::uint8_t codeForPattern(std::uint8_t pattern);

// The pattern of column x of a band: its top row is bit 5.
std::uint8_t patternAt(const BandRows& rows, int x);

// Appends the characters of one band. The first band of the data starts at
// column 0; every later band opens with the band change "Kc0000", whose
// selector column takes column 0, so its own columns start at column 1 and
// its column 0 is lost. Blank columns at the end of a band are left out,
// but every band, band change included, keeps an even number of columns,
// so that the thinning of formats 2 and 3 is in the same step at the start
// of every band.
void appendBand(std::string& data, const BandRows& rows, bool opensWithBandChange);

// The end of the data: the decoder never draws the character just before
// the end, so one blank column stands there; then code 26, behind which
// nothing is read, so that the NUL fill of the last record draws nothing.
void appendDataEnd(std::string& data);

}  // namespace vyne::fax
