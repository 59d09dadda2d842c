/*
 * Holds a reader's reckoned byte count against the fixed limit; a count equal to the limit still
 * passes.
 */
#include "tools/read/read_memory.h"

#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

// Shifting right by 20 divides by 1,048,576, so 48 << 20 bytes are told as 48.
constexpr int kMebibyteShift = 20;

}  // namespace

void checkReadMemory(const std::string& name, std::uint64_t width, std::uint64_t height,
                     std::uint64_t bytes) {
    if (bytes > kReadMemoryLimit) {
        throw ToolFailure(name, "a picture of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels cannot be read within " +
                                    std::to_string(kReadMemoryLimit >> kMebibyteShift) +
                                    " MiB of memory");
    }
}

}  // namespace vyne::tools
