#pragma once

#include <functional>
#include <string>

namespace vyne::tools {

using Warn = std::function<void(const std::string&)>;

// Writes the picture in the file input (PBM or PNG; "-" for standard
// input) as a fax data file that the viewer draws as that picture. A
// picture wider than the page is cut at its edge, with a warning. Throws
// ToolFailure; the output is not left half-written.
void encodePicture(const std::string& input, const std::string& output, const Warn& warn);

}  // namespace vyne::tools
