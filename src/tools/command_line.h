#pragma once

#include <set>
#include <string>

#include "host/command_words.h"
#include "tools/tool_failure.h"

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

}  // namespace vyne::tools
