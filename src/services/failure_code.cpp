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

// The bits of the file name's hash that tag it; chosen so that the
// viewer's source files all get tags of their own (a test checks it).
constexpr int kTagShift = 24;

}  // namespace

std::uint16_t LocationCode::fileTag(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::uint32_t hash = 2166136261U;
    for (const char c : base) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    return static_cast<std::uint16_t>((hash >> kTagShift) & 0xF);
}

std::string_view messageFor(int code) {
    for (const auto& [number, message] : kMessages) {
        if (number == code) {
            return message;
        }
    }
    return kUnprintable;
}

LocationCode LocationCode::of(const CallSite& site) {
    const auto line = static_cast<std::uint16_t>(site.line_number() & 0x0FFF);
    return {kRunSegment, static_cast<std::uint16_t>(fileTag(site.file_name()) << 12 | line)};
}

Text LocationCode::text() const {
    char digits[10];
    std::snprintf(digits, sizeof digits, "%04X:%04X", segment, offset);
    return digits;
}

}  // namespace vyne
