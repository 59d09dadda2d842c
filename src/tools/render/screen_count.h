#pragma once

#include <cstdint>

#include "services/record_reader.h"
#include "tools/render/progress_line.h"

namespace vyne::tools {

// How many screens decodeScreens hands on for the file, in any format: the
// decoder follows its bands and screens without drawing. Throws ToolFailure
// when the data cannot be read.
std::uint64_t countScreens(RecordReader& reader, ProgressLine& progress);

}  // namespace vyne::tools
