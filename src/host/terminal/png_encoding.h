#pragma once

#include <cstdint>
#include <vector>

#include "host/terminal/page_scaling.h"

namespace vyne::host {

// The drawing as a PNG file: one bit a pixel, grey scale, so 0 is black and
// 1 white, deflated as small as zlib makes it.
std::vector<std::uint8_t> encodePng(ScaledRect& drawing);

}  // namespace vyne::host
