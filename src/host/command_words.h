#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vyne::host {

// The words of a command line sorted into options and operands by
// getopt_long, the same for every program of the project: long options only, each named in full or
// by an unambiguous beginning; options and operands may come in any order; "-" alone is an operand,
// and every word after "--" is one. An option that takes a value has it after "=" or as the next
// word. Options keep their order and are named in full, with their "--".
struct CommandWords {
    struct Option {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Option> options;
    std::vector<std::string> operands;
    // Why the word after the last option cannot be taken: an option that is
    // neither a flag nor an option with a value, one whose beginning names
    // more than one, or one that lacks its value or has one it does not
    // take. The options before it stand, so that one of them (such as
    // --help) may still decide; the operands are then empty.
    std::optional<std::string> error;

    static CommandWords split(int argc, const char* const* argv, const std::set<std::string>& flags,
                              const std::set<std::string>& optionsWithValue);

private:
    CommandWords& wrong(std::string why) {
        error = std::move(why);
        operands.clear();
        return *this;
    }
};

}  // namespace vyne::host
