#pragma once

#include <vector>

#include "host/terminal/pixel_protocol.h"
#include "model/graphics_page.h"

namespace vyne::host {

// Where two pages differ, in whole cells: one rect for each run of adjacent
// text rows holding changed cells, spanning the changed columns of the run.
std::vector<CellRect> changedRegions(const GraphicsPage& before, const GraphicsPage& after);

}  // namespace vyne::host
