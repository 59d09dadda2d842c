// Arbitrary command lines against the programs' option tables, and one with
// names that begin one another: the splitter gives what the documented
// rules give, as a second reading of them written out here (long options
// only, each in full or by a beginning only it has, a full name before any
// beginning; its value after "=" or as the next word, whatever that word
// is; "-" alone an operand, every word after "--" one; a short option, a
// value for a flag or a missing value an error that keeps the options
// before it and no operands, what was typed quoted as every message quotes
// it), whatever came before.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/command_words.h"
#include "model/quoted_name.h"

namespace {

using vyne::host::CommandWords;

struct Table {
    std::set<std::string> flags;
    std::set<std::string> withValue;
};

const Table kTables[] = {
    {{"--window", "--help", "--version"}, {"--drive"}},
    {{"--pages", "--help", "--version"}, {"--format", "--to", "--output-dir", "--jobs"}},
    {{"--help", "--version"}, {"--page"}},
    // A full name that begins others, of either kind.
    {{"--a", "--ab", "--page"}, {"--abc", "--pages", "--x"}},
};

struct Reading {
    std::vector<CommandWords::Option> options;
    std::vector<std::string> operands;
    std::optional<std::string> error;
};

// The names in the order the splitter lists them when it says which a
// beginning matches: the flags, then those with a value, each set sorted.
std::vector<std::string> allNames(const Table& table) {
    std::vector<std::string> names(table.flags.begin(), table.flags.end());
    names.insert(names.end(), table.withValue.begin(), table.withValue.end());
    return names;
}

Reading read(const std::vector<std::string>& words, const Table& table) {
    Reading reading;
    const std::vector<std::string> names = allNames(table);
    const auto fail = [&reading](std::string why) {
        reading.error = std::move(why);
        reading.operands.clear();
        return reading;
    };
    for (std::size_t at = 1; at < words.size(); ++at) {
        const std::string& word = words[at];
        if (word == "--") {
            reading.operands.insert(reading.operands.end(),
                                    words.begin() + static_cast<long>(at) + 1, words.end());
            break;
        }
        if (word.size() < 2 || word[0] != '-') {
            reading.operands.push_back(word);
            continue;
        }
        if (word[1] != '-') {
            return fail("unknown option " + vyne::quotedName("-" + std::string(1, word[1])));
        }
        const std::size_t equals = word.find('=');
        const std::string written = word.substr(0, equals);
        std::vector<std::string> matches;
        std::optional<std::string> exact;
        for (const std::string& name : names) {
            if (name == written) {
                exact = name;
            }
            if (name.starts_with(written)) {
                matches.push_back(name);
            }
        }
        if (!exact && matches.size() > 1) {
            std::string list;
            for (const std::string& name : matches) {
                list += (list.empty() ? "" : ", ") + name;
            }
            return fail("ambiguous option " + vyne::quotedName(written) + " (" + list + ")");
        }
        if (!exact && matches.empty()) {
            return fail("unknown option " + vyne::quotedName(written));
        }
        const std::string name = exact ? *exact : matches.front();
        CommandWords::Option option{name, std::nullopt};
        if (table.withValue.contains(name)) {
            if (equals != std::string::npos) {
                option.value = word.substr(equals + 1);
            } else if (at + 1 < words.size()) {
                option.value = words[++at];
            } else {
                return fail(name + " needs a value");
            }
        } else if (equals != std::string::npos) {
            return fail(name + " takes no value");
        }
        reading.options.push_back(std::move(option));
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const Table& table = kTables[data[0] % std::size(kTables)];
    // The words: the bytes after the first, split at each NUL, after the
    // program's name.
    std::vector<std::string> words{"program"};
    std::string word;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (size > 1) {
        words.push_back(word);
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    argv.push_back(nullptr);

    const CommandWords split = CommandWords::split(static_cast<int>(words.size()), argv.data(),
                                                   table.flags, table.withValue);
    const Reading expected = read(words, table);
    if (split.error != expected.error || split.operands != expected.operands ||
        split.options.size() != expected.options.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < split.options.size(); ++i) {
        if (split.options[i].name != expected.options[i].name ||
            split.options[i].value != expected.options[i].value) {
            std::abort();
        }
    }
    // The words given are left as they were, in their order.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (argv[i] != words[i].c_str()) {
            std::abort();
        }
    }
    return 0;
}
