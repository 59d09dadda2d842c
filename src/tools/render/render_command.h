#pragma once

#include "tools/common/warn.h"
#include "tools/render/progress_line.h"
#include "tools/render/render_options.h"

namespace vyne::tools {

// Draws the screens of the input file into the output as options say.
// Throws ToolFailure; no output file is left half-written.
void renderScreens(const RenderOptions& options, ProgressLine& progress, const Warn& warn);

}  // namespace vyne::tools
