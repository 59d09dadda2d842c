#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vyne::e2e {

// The files whose reads fail: read() fails with EIO once a file whose path
// ends in "/" + name has been read up to its byte bytesBefore; the bytes
// before it read as they stand.
struct ReadFault {
    std::string_view name;
    std::size_t bytesBefore;
};

inline constexpr std::array kReadFaults{
    ReadFault{"FAULT.DAT", 4096},  // in the middle, 32 records in
    ReadFault{"DEAD.DAT", 0},      // at the first read
};

}  // namespace vyne::e2e
