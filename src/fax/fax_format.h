#pragma once

#include <cstdint>

namespace vyne::fax {

// A fax data file is a stream of 8-bit characters. Each ordinary character
// draws one column of six pixels, its code minus 48 (modulo 64) giving the
// pattern, bit 5 the top pixel. "K" opens a control sequence of a selector
// and four parameters; the selector "c" starts the next band of six pixel
// rows. A screen holds 32 bands, pixel rows 0 to 191.
inline constexpr std::uint8_t kControl = 'K';
inline constexpr std::uint8_t kBandSelector = 'c';
inline constexpr int kParameterCount = 4;
inline constexpr int kSequenceLength = 2 + kParameterCount;
inline constexpr int kBandHeight = 6;
inline constexpr int kLastBandTop = 189;          // a band change past this fills the screen
inline constexpr int kScreenRows = 192;           // the pixel rows that the bands fill
inline constexpr std::int64_t kLastColumn = 640;  // columns past this are clipped
inline constexpr std::uint8_t kPatternMask = 63;
inline constexpr std::uint8_t kValueZero = 48;
// The first code 26 ends the data; nothing behind it is read.
inline constexpr std::uint8_t kEndOfData = 26;

static_assert(kScreenRows == (kLastBandTop / kBandHeight + 1) * kBandHeight);

inline std::uint8_t patternOf(std::uint8_t code) {
    return static_cast<std::uint8_t>(code - kValueZero) & kPatternMask;
}

// Which column characters a format draws: format 2 keeps those that arrive
// while the running count is even, format 3 those while it is odd, and any
// other format every one.
enum class Thinning { None, KeepEven, KeepOdd };

inline Thinning thinningOf(float format) {
    if (format == 2.0F) {
        return Thinning::KeepEven;
    }
    if (format == 3.0F) {
        return Thinning::KeepOdd;
    }
    return Thinning::None;
}

}  // namespace vyne::fax
