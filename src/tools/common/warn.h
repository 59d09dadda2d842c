#pragma once

#include <functional>
#include <string>

namespace vyne::tools {

// Tells a warning that does not stop the tool, as "subject: text", a file
// as its subject shown by quotedName.
using Warn = std::function<void(const std::string&)>;

}  // namespace vyne::tools
