#pragma once

#include <cstdint>
#include <string>

#include "services/record_reader.h"
#include "tools/render/progress_line.h"

namespace vyne::tools {

// How many screens decodeScreens hands on for the file, found by decoding
// it without keeping anything.
std::uint64_t countScreens(RecordReader& reader, float format, ProgressLine& progress);

}  // namespace vyne::tools
