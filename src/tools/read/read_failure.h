#pragma once

#include <cstdio>
#include <string>

namespace vyne::tools {

// Throws ToolFailure for the picture shown as subject: with the system's
// reason where reading the stream failed, which is what went wrong then,
// else with the reader's own reason.
[[noreturn]] void failReading(std::FILE* stream, const std::string& subject,
                              const std::string& reason);

}  // namespace vyne::tools
