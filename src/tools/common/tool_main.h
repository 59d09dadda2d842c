#pragma once

#include <functional>
#include <string_view>

#include "host/program_entry.h"
#include "tools/common/tool_failure.h"
#include "tools/common/warn.h"

namespace vyne::tools {

// Runs a tool's work as every program of the project starts, and turns what
// ends it into one line on standard error and the exit status: a usage
// error as every program reports one.
int runTool(std::string_view program, const std::function<ExitStatus()>& work);

// Prints --help's text or --version's lines; a write error is reported and
// gives Failure.
ExitStatus printHelp(std::string_view program, std::string_view help);
ExitStatus printVersion(std::string_view program);

// Tells each warning as a line of its own on standard error, after the
// program's name.
Warn warningsOnStandardError(std::string_view program);

}  // namespace vyne::tools
