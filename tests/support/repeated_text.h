#pragma once

#include <string>

namespace vyne::testing {

// The piece written the given number of times, one after the other.
inline std::string repeat(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

}  // namespace vyne::testing
