#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/graphics_page.h"

namespace vyne::tools {

// A screen coded in CCITT Group 4 by libtiff's coder, taken from a TIFF of
// one strip made in memory: what a PDF's CCITTFaxDecode filter reads with
// K -1, ink as black.
class Group4Coder {
public:
    // The name is the output's, for messages.
    explicit Group4Coder(std::string name) : name_(std::move(name)) {}

    // The pixel rows that the decoder fills. The bytes hold until the next
    // call. Throws ToolFailure.
    std::span<const std::uint8_t> code(const GraphicsPage& page);

private:
    [[noreturn]] void fail(const std::string& error) const;

    std::string name_;
    std::vector<std::uint8_t> file_;
};

}  // namespace vyne::tools
