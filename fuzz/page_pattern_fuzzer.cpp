// Arbitrary --pages patterns: one is taken exactly when it holds one %d
// conversion (flags from "-+ 0", a width up to 255) and otherwise only
// "%%", as a second reading of that rule written out here decides; a
// pattern taken names each page as snprintf names it with the pattern as
// its format, which the second reading has shown safe to hand it.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/output/page_pattern.h"

namespace {

constexpr int kWidestField = 255;

bool takes(std::string_view pattern) {
    int conversions = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%') {
            continue;
        }
        if (++at < pattern.size() && pattern[at] == '%') {
            continue;
        }
        while (at < pattern.size() &&
               std::string_view("-+ 0").find(pattern[at]) != std::string_view::npos) {
            ++at;
        }
        int width = 0;
        while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9') {
            width = width * 10 + (pattern[at++] - '0');
            if (width > kWidestField) {
                return false;
            }
        }
        if (at == pattern.size() || pattern[at] != 'd') {
            return false;
        }
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A name from the command line holds no NUL.
    const std::string pattern(reinterpret_cast<const char*>(data), size);
    if (pattern.find('\0') != std::string::npos) {
        return 0;
    }
    const auto parsed = vyne::tools::PagePattern::parse(pattern);
    if (parsed.has_value() != takes(pattern)) {
        std::abort();
    }
    if (!parsed) {
        return 0;
    }
    for (const int page : {0, 1, 7, 10, 999, 123456789, INT_MAX}) {
        const int length = std::snprintf(nullptr, 0, pattern.c_str(), page);
        if (length < 0) {
            std::abort();
        }
        std::string expected(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(expected.data(), expected.size(), pattern.c_str(), page);
        expected.pop_back();
        if (parsed->nameOf(static_cast<std::uint64_t>(page)) != expected) {
            std::abort();
        }
    }
    return 0;
}
