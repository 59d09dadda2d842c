#pragma once

#include <functional>
#include <string_view>

#include "tools/common/tool_failure.h"
#include "tools/common/warn.h"

namespace vyne::tools {

// Runs a tool's work and turns what ends it into one line on standard error
// and the exit status.
int runTool(std::string_view program, const std::function<ExitStatus()>& work);

// Tells each warning as a line of its own on standard error, after the
// program's name.
Warn warningsOnStandardError(std::string_view program);

}  // namespace vyne::tools
