#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vyne::tools {

// The words of a command line sorted into options and operands by
// getopt_long: long options only, each named in full or by an unambiguous
// beginning; options and operands may come in any order; "-" alone is an
// operand, and every word after "--" is one. An option that takes a value
// has it after "=" or as the next word. Options keep their order and are
// named in full, with their "--".
struct CommandLine {
    struct Option {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Option> options;
    std::vector<std::string> operands;

    // Throws UsageError for an option that is neither a flag nor an option
    // with a value, one whose beginning names more than one, and one that
    // lacks its value or has one it does not take.
    static CommandLine split(int argc, const char* const* argv, const std::set<std::string>& flags,
                             const std::set<std::string>& optionsWithValue);
};

}  // namespace vyne::tools
