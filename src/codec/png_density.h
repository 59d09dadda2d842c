#pragma once

#include <cmath>
#include <cstdint>

namespace vyne::codec {

// The pixel density a PNG's pHYs chunk gives: pixels a unit across and
// down. The unit is the metre, or unknown, when only the pixels' shape is
// told.
struct PngDensity {
    std::uint32_t across = 0;
    std::uint32_t down = 0;
    bool inMetres = true;
};

// So many dots an inch across and down, as pixels a metre to the nearest.
inline PngDensity pngDensityOfDotsPerInch(double across, double down) {
    constexpr double kMetresPerInch = 0.0254;
    const auto perMetre = [](double dotsPerInch) {
        return static_cast<std::uint32_t>(std::lround(dotsPerInch / kMetresPerInch));
    };
    return {perMetre(across), perMetre(down), true};
}

}  // namespace vyne::codec
