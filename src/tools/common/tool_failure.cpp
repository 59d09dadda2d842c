#include "tools/common/tool_failure.h"

#include <cerrno>
#include <cstring>

namespace vyne::tools {

std::string systemReason() { return std::strerror(errno); }

}  // namespace vyne::tools
