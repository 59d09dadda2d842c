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

// A place in the source that called a service: the file and line of the
// call, taken as a default argument.
struct CallSite {
    const char* file = "";
    unsigned line = 0;

    static constexpr CallSite current(const char* file = __builtin_FILE(),
                                      unsigned line = __builtin_LINE()) {
        return {file, line};
    }
    const char* file_name() const { return file; }
    unsigned line_number() const { return line; }
};

// Where a failing service was called from: four and four upper-case
// hexadecimal digits. The first group is the same for the whole run, the
// second tells the call sites apart (source line, and a tag of the file).
struct LocationCode {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;

    static LocationCode of(const CallSite& site);
    // The 4-bit tag of a source file, which stands before the 12 bits of
    // the line number in the second group.
    static std::uint16_t fileTag(std::string_view path);
    Text text() const;
    bool operator==(const LocationCode&) const = default;
};

}  // namespace vyne
