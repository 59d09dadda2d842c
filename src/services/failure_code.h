#pragma once

#include <cstdint>
#include <string_view>

#include "model/text.h"

namespace vyne {

// The run-time failures that the viewer's paths can meet.
enum class FailureCode : std::uint8_t {
    IllegalFunctionCall = 5,
    Overflow = 6,
    BadFileNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    BadFileName = 64,
    DeviceUnavailable = 68,
    DiskWriteProtect = 70,
    DiskNotReady = 71,
    DiskMediaError = 72,
};

// The message of a failure code; "Unprintable error" for a code without one.
std::string_view messageFor(int code);
inline std::string_view messageFor(FailureCode code) { return messageFor(static_cast<int>(code)); }

// A place that calls a service that can fail, named in the table of
// call_sites.h with the code its failure report shows. The empty place is
// for callers that report no place of their own.
struct CallSite {
    std::uint16_t code = 0;
    std::string_view name;

    constexpr bool operator==(const CallSite& other) const { return code == other.code; }
};

// Where a failing service was called from: four and four upper-case
// hexadecimal digits. The first group is the same for the whole run, the
// second is the code of the call site.
struct LocationCode {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;

    static LocationCode of(const CallSite& site);
    Text text() const;
    bool operator==(const LocationCode&) const = default;
};

}  // namespace vyne
