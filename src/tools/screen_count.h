#pragma once

#include <cstdint>
#include <string>

#include "tools/progress_line.h"

namespace vyne::tools {

// How many screens decodeScreens hands on for the file, found by decoding
// it without keeping anything.
std::uint64_t countScreens(const std::string& path, float format, ProgressLine& progress);

}  // namespace vyne::tools
