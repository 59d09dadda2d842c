#pragma once

#include <stdexcept>
#include <string>

namespace vyne::codec {

// What libpng said when it could not go on, or that it could not begin for
// want of memory.
class PngError : public std::runtime_error {
public:
    enum class Kind { Failed, OutOfMemory };

    PngError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace vyne::codec
