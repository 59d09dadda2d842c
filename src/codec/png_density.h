#pragma once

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

}  // namespace vyne::codec
