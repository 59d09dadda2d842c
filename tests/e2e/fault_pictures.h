#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyne::e2e {

inline constexpr std::string_view kNextBand{"Kc1234"};
inline constexpr int kBandsOnAScreen = 32;

// Bands whose pixel columns 1 to 23 are lit: the cells of columns 2 and 3
// are lit all over, on one cell row for every 8 pixel rows. The first band
// starts without a control sequence; every later one with a band change,
// whose selector column takes pixel column 0.
inline std::string litBands(int bands) {
    constexpr std::size_t kLastLitColumn = 23;
    std::string bytes(kLastLitColumn + 1, 'o');
    for (int band = 1; band < bands; ++band) {
        bytes += std::string{kNextBand} + std::string(kLastLitColumn, 'o');
    }
    return bytes;
}

// A picture that fills its first screen: 32 lit bands, then the band change
// that brings the first screen pause, with more after it.
inline std::string fullFirstScreen() { return litBands(kBandsOnAScreen) + std::string{kNextBand}; }

// Eight bands that light the cells of one column, from 2 on, on rows 1 to
// 6, and nothing else right of column 1. Ctrl-Z ends the file.
inline std::string litColumnPicture(int cellColumn) {
    constexpr int kBands = 8;
    constexpr std::size_t kCell = 8;
    const std::size_t left = kCell * static_cast<std::size_t>(cellColumn - 1);
    std::string bytes = std::string(left, '0') + std::string(kCell, 'o');
    for (int band = 1; band < kBands; ++band) {
        // The selector column of the band change stands at pixel column 0.
        bytes += std::string{kNextBand} + std::string(left - 1, '0') + std::string(kCell, 'o');
    }
    return bytes + std::string{kNextBand} + '\x1a';
}

}  // namespace vyne::e2e
