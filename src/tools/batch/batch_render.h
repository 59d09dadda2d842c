#pragma once

#include "tools/common/tool_failure.h"
#include "tools/render/render_options.h"

namespace vyne::tools {

// Converts every input of a batch into its directory, on options.jobs
// threads (one per core for 0), with one progress line on a terminal. A
// file that fails is reported on its own line and the rest go on; a
// summary line ends the batch. Failure when any file failed.
ExitStatus renderBatch(const RenderOptions& options, const std::string& program);

}  // namespace vyne::tools
