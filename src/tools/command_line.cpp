#include "tools/command_line.h"

#include "tools/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr char kValueMark = '=';

}  // namespace

CommandLine CommandLine::split(int argc, const char* const* argv,
                               const std::set<std::string>& flags,
                               const std::set<std::string>& optionsWithValue) {
    CommandLine line;
    bool optionsEnded = false;
    for (int at = 1; at < argc; ++at) {
        const std::string word = argv[at];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            line.operands.push_back(word);
            continue;
        }
        if (word == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        Option option;
        const std::size_t mark = word.find(kValueMark);
        option.name = word.substr(0, mark);
        if (mark != std::string::npos) {
            option.value = word.substr(mark + 1);
        }
        const bool takesValue = optionsWithValue.contains(option.name);
        if (!takesValue && !flags.contains(option.name)) {
            throw UsageError("unknown option " + option.name);
        }
        if (takesValue && !option.value) {
            if (at + 1 == argc) {
                throw UsageError(option.name + " needs a value");
            }
            option.value = argv[++at];
        } else if (!takesValue && option.value) {
            throw UsageError(option.name + " takes no value");
        }
        line.options.push_back(std::move(option));
    }
    return line;
}

}  // namespace vyne::tools
