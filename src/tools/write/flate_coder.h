#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vyne::tools {

// Bytes compressed with zlib's deflate, one whole stream at a time, as a
// PDF's FlateDecode filter reads them.
class FlateCoder {
public:
    // The name is the output's, for messages. Throws ToolFailure when zlib
    // cannot begin.
    explicit FlateCoder(std::string name);
    ~FlateCoder();
    FlateCoder(const FlateCoder&) = delete;
    FlateCoder& operator=(const FlateCoder&) = delete;

    // The bytes hold until the next call. Throws ToolFailure.
    std::span<const std::uint8_t> code(std::span<const std::uint8_t> bytes);

private:
    [[noreturn]] void fail() const;

    std::string name_;
    z_stream stream_{};
    std::vector<std::uint8_t> coded_;
};

}  // namespace vyne::tools
