#pragma once

#include <cstdint>
#include <vector>

#include "model/graphics_page.h"

namespace vyne::web {

// The picture of a graphics screen, the pixel rows above the prompt line, as
// a PNG file the way the converters draw a screen: 640 x 192 pixels, one bit
// each, black ink on white. It records the fax's resolution, 204 x 98 dots
// per inch, so that a viewer that heeds it shows the old screen's shape.
std::vector<std::uint8_t> picturePng(const GraphicsPage& page);

}  // namespace vyne::web
