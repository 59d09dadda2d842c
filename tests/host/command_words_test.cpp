#include "host/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyne::tools {
namespace {

using host::CommandWords;

CommandWords split(std::vector<std::string> words) {
    words.insert(words.begin(), "tool");
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    return CommandWords::split(static_cast<int>(argv.size()), argv.data(), {"--pages", "--paper"},
                               {"--format", "--to"});
}

std::string described(const CommandWords& line) {
    std::string text;
    for (const CommandWords::Option& option : line.options) {
        text += option.name + (option.value ? "=" + *option.value : "") + " ";
    }
    for (const std::string& operand : line.operands) {
        text += "[" + operand + "] ";
    }
    return text;
}

TEST(CommandWords, SplitsAsGetoptLongDoes) {
    struct Case {
        std::vector<std::string> words;
        std::string expected;
    };
    for (const Case& c : {
             Case{{"--format", "2", "a", "b"}, "--format=2 [a] [b] "},
             Case{{"a", "--format=2", "b"}, "--format=2 [a] [b] "},
             Case{{"--form", "3", "--to=pdf", "a"}, "--format=3 --to=pdf [a] "},
             Case{{"--pag", "-", "b"}, "--pages [-] [b] "},
             Case{{"--pap", "a"}, "--paper [a] "},
             Case{{"a", "--", "--pages", "-x"}, "[a] [--pages] [-x] "},
             Case{{"--format", "--pages", "a"}, "--format=--pages [a] "},
             Case{{"--to="}, "--to= "},
         }) {
        EXPECT_EQ(described(split(c.words)), c.expected) << c.words.front();
    }
}

TEST(CommandWords, RefusesWhatItCannotTake) {
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    for (const Case& c : {
             Case{{"--pa", "a"}, "ambiguous option '--pa' (--pages, --paper)"},
             Case{{"--p=1"}, "ambiguous option '--p' (--pages, --paper)"},
             Case{{"--fast", "a"}, "unknown option '--fast'"},
             Case{{"--formats=1"}, "unknown option '--formats'"},
             Case{{"-x", "a"}, "unknown option '-x'"},
             // A short option of several letters after a long option: the
             // letter is named, not the option before it.
             Case{{"--pages", "-xy", "a"}, "unknown option '-x'"},
             Case{{"--to", "png", "-xy"}, "unknown option '-x'"},
             // What was typed is quoted as a name in a message is: a
             // newline, an escape or a quote cannot split the line or
             // reach the terminal.
             Case{{"--fa\nst", "a"}, "unknown option '--fa\\nst'"},
             Case{{"--\x1b[2J=1"}, "unknown option '--\\x1b[2J'"},
             Case{{"-\x1b"}, "unknown option '-\\x1b'"},
             Case{{"--it's"}, "unknown option '--it\\'s'"},
             Case{{"a", "--format"}, "--format needs a value"},
             Case{{"--pages=yes"}, "--pages takes no value"},
             Case{{"--pag=yes"}, "--pages takes no value"},
         }) {
        const CommandWords line = split(c.words);
        EXPECT_EQ(line.error, c.message) << c.words.front();
        EXPECT_TRUE(line.operands.empty()) << c.words.front();
    }
}

// The options before a word that cannot be taken stand, so that --help
// written first still decides; nothing after the wrong word is taken.
TEST(CommandWords, KeepsTheOptionsBeforeAWrongWord) {
    const CommandWords line = split({"--pages", "a", "--fast", "--format", "2", "b"});
    EXPECT_EQ(described(line), "--pages ");
    EXPECT_EQ(line.error, "unknown option '--fast'");
}

}  // namespace
}  // namespace vyne::tools
