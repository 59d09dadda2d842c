#pragma once

#include <cstdint>
#include <string>

#include "tools/common/warn.h"

namespace vyne::tools {

// Writes the picture in the file input (PBM, PNG, or the given page of a
// TIFF, from 1; "-" for standard input) as a fax data file that the viewer draws as that picture. A
// picture wider than the page is cut at its edge, with a warning. Throws
// ToolFailure; the output is not left half-written.
void encodePicture(const std::string& input, std::uint32_t page, const std::string& output,
                   const Warn& warn);

}  // namespace vyne::tools
