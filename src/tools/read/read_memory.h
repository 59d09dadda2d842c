#pragma once

#include <cstdint>
#include <string>

namespace vyne::tools {

// The most that a reader holds for a picture, whatever its header
// declares: the libraries' row and strip buffers, an interlaced PNG
// gathered whole, the row of greys handed on.
inline constexpr std::uint64_t kReadMemoryLimit = std::uint64_t{48} << 20;

// Throws ToolFailure, naming the picture and its size, when reading a
// picture of width x height takes more than kReadMemoryLimit bytes.
void checkReadMemory(const std::string& name, std::uint64_t width, std::uint64_t height,
                     std::uint64_t bytes);

}  // namespace vyne::tools
