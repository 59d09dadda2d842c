#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/warn.h"

namespace vyne::tools {

struct EncodeOptions {
    // The page of a TIFF to take, from 1; without it every page, one below
    // the other.
    std::optional<std::uint32_t> page;
    // Scale each page to the page width at the old screen's pixel shape
    // and diffuse its greys into ink, instead of cutting it at the page
    // edge and taking each pixel darker than middle grey as ink.
    bool fit = false;
};

// The most rows a fitted page may have: thousands of screens.
inline constexpr std::uint64_t kMostFittedRows = std::uint64_t{1} << 20;

// Writes the picture in the file input (PBM, PNG or TIFF; "-" for
// standard input) as a fax data file that the viewer draws as that
// picture. A picture wider than the page is cut at its edge, with a
// warning, unless it is fitted. Throws ToolFailure; the output is not left
// half-written.
void encodePicture(const std::string& input, const EncodeOptions& options,
                   const std::string& output, const Warn& warn);

}  // namespace vyne::tools
