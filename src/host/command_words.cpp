#include "host/command_words.h"

#include <getopt.h>

#include <string_view>

#include "model/quoted_name.h"

namespace vyne::host {

namespace {

constexpr std::string_view kLongMark = "--";
constexpr char kValueMark = '=';
// A leading ':' makes getopt_long tell a missing value apart and print
// nothing itself.
constexpr const char* kNoShortOptions = ":";
// Long options are told by their index, above every character code that a
// short option could have.
constexpr int kFirstOptionCode = 256;

// The option as written, without a value after "=".
std::string writtenName(const char* word) {
    const std::string text = word;
    return text.substr(0, text.find(kValueMark));
}

// The full names that begin with what was written.
std::vector<std::string> namesBeginningWith(const std::string& written,
                                            const std::vector<std::string>& names) {
    std::vector<std::string> matches;
    for (const std::string& name : names) {
        if (name.compare(0, written.size(), written) == 0) {
            matches.push_back(name);
        }
    }
    return matches;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

CommandWords CommandWords::split(int argc, const char* const* argv,
                                 const std::set<std::string>& flags,
                                 const std::set<std::string>& optionsWithValue) {
    std::vector<std::string> names;
    std::vector<option> table;
    for (const auto* group : {&flags, &optionsWithValue}) {
        for (const std::string& name : *group) {
            names.push_back(name);
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool takesValue = optionsWithValue.contains(names[i]);
        table.push_back({names[i].c_str() + kLongMark.size(),
                         takesValue ? required_argument : no_argument, nullptr,
                         kFirstOptionCode + static_cast<int>(i)});
    }
    table.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reorders the words it is given: it works on a copy.
    std::vector<char*> words;
    words.reserve(static_cast<std::size_t>(argc) + 1);
    for (int at = 0; at < argc; ++at) {
        words.push_back(const_cast<char*>(argv[at]));
    }
    words.push_back(nullptr);

    CommandWords line;
    ::opterr = 0;
    ::optind = 0;  // starts a fresh scan
    for (;;) {
        const int code = ::getopt_long(argc, words.data(), kNoShortOptions, table.data(), nullptr);
        if (code == -1) {
            break;
        }
        const char* const word = words[static_cast<std::size_t>(::optind - 1)];
        if (code == ':') {
            return line.wrong(names[static_cast<std::size_t>(::optopt - kFirstOptionCode)] +
                              " needs a value");
        }
        if (code == '?') {
            if (::optopt >= kFirstOptionCode) {
                return line.wrong(names[static_cast<std::size_t>(::optopt - kFirstOptionCode)] +
                                  " takes no value");
            }
            // A short option leaves optopt its letter (and optind at its
            // word only once the word's letters are all read); an unknown
            // or ambiguous long option leaves it 0.
            const std::string written =
                ::optopt != 0 ? std::string("-") + static_cast<char>(::optopt) : writtenName(word);
            const std::vector<std::string> matches = namesBeginningWith(written, names);
            if (matches.size() > 1) {
                return line.wrong("ambiguous option " + quotedName(written) + " (" +
                                  joined(matches) + ")");
            }
            return line.wrong("unknown option " + quotedName(written));
        }
        Option option;
        option.name = names[static_cast<std::size_t>(code - kFirstOptionCode)];
        if (::optarg != nullptr) {
            option.value = ::optarg;
        }
        line.options.push_back(std::move(option));
    }
    for (int at = ::optind; at < argc; ++at) {
        line.operands.emplace_back(words[static_cast<std::size_t>(at)]);
    }
    return line;
}

}  // namespace vyne::host
