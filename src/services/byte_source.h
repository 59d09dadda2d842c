#pragma once

#include <cstddef>
#include <cstdint>

namespace vyne {

// Bytes read front to back in large pieces.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes into buffer; returns 0 only at the end.
    // Throws DiskFaultError when the read fails.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t size) = 0;
    // The total size when the source knows it, else 0 (for progress reports).
    virtual std::uint64_t sizeHint() const { return 0; }
};

}  // namespace vyne
