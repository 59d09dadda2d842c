#pragma once

#include "tools/common/warn.h"
#include "tools/output/output_names.h"
#include "tools/render/progress_line.h"
#include "tools/render/render_options.h"

namespace vyne::tools {

// Draws the screens of the input file into the output as options say.
// Throws ToolFailure; no output file is left half-written, and none
// replaces the input.
void renderScreens(const RenderOptions& options, ProgressLine& progress, const Warn& warn);

// The same for one file of a run of many, whose inputs and output
// directories names knows.
void renderScreens(const RenderOptions& options, const OutputNames& names, ProgressLine& progress,
                   const Warn& warn);

}  // namespace vyne::tools
