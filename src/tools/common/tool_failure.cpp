#include "tools/common/tool_failure.h"

#include <cerrno>
#include <cstring>

namespace vyne::tools {

std::string systemReason() { return std::strerror(errno); }

std::string systemReason(int error) { return std::strerror(error); }

}  // namespace vyne::tools
