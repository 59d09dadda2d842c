#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vyne::host {

// Standard base64 with padding, the alphabet both image protocols take.
std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace vyne::host
