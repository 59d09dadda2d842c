#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <set>
#include <string>

#include "host/command_words.h"
#include "tools/common/tool_failure.h"

namespace vyne::tools {

// The converters' command line split into options and operands. A word
// that cannot be taken is a usage error once the options before it have had
// their say (--help and --version decide first).
inline host::CommandWords splitCommandLine(int argc, const char* const* argv,
                                           const std::set<std::string>& flags,
                                           const std::set<std::string>& optionsWithValue) {
    return host::CommandWords::split(argc, argv, flags, optionsWithValue);
}

inline void requireTaken(const host::CommandWords& words) {
    if (words.error) {
        throw UsageError(*words.error);
    }
}

// A count typed in full as a whole number from 1 to most; nothing when the
// text is anything else.
inline std::optional<unsigned long> countOf(const std::string& text, unsigned long most) {
    if (text.empty() || text.front() == '-') {
        return std::nullopt;
    }
    unsigned long count = 0;
    std::size_t used = 0;
    try {
        count = std::stoul(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size() || count == 0 || count > most) {
        return std::nullopt;
    }
    return count;
}

}  // namespace vyne::tools
