#include "services/failure_code.h"

#include <array>
#include <cstdio>
#include <utility>

namespace vyne {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 11> kMessages{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {52, "Bad file number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {64, "Bad file name"},
    {68, "Device Unavailable"},
    {70, "Disk Write Protect"},
    {71, "Disk not Ready"},
    {72, "Disk Media Error"},
}};

constexpr std::string_view kUnprintable = "Unprintable error";

// The code segment of the run: any fixed value will do.
constexpr std::uint16_t kRunSegment = 0x1F6A;

}  // namespace

std::string_view messageFor(int code) {
    for (const auto& [number, message] : kMessages) {
        if (number == code) {
            return message;
        }
    }
    return kUnprintable;
}

LocationCode LocationCode::of(const CallSite& site) { return {kRunSegment, site.code}; }

Text LocationCode::text() const {
    char digits[10];
    std::snprintf(digits, sizeof digits, "%04X:%04X", segment, offset);
    return digits;
}

}  // namespace vyne
