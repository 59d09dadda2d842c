// The converters' command lines, split by the host's command-line words.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_directory.h"
#include "tools/tool_process.h"

namespace vyne::tools {
namespace {

// The converters take abbreviations, values after "=" and operands after
// "--"; the options before a word that cannot be taken stand, so that
// --help written first still decides.
TEST(CommandWords, TheConvertersTakeItsForms) {
    const testing::ToolRun help = testing::runProgram(VYNE_RENDER, {"--help", "--fast"}, ".");
    EXPECT_EQ(help.status, 0) << help.err;
    const testing::ToolRun wrong = testing::runProgram(VYNE_RENDER, {"--fast", "--help"}, ".");
    EXPECT_EQ(wrong.status, 2) << wrong.out;
    testing::TempDirectory directory;
    directory.write("-in.dat", std::string("o0\x1a"));
    const testing::ToolRun plain =
        testing::runProgram(VYNE_RENDER, {"--format", "1", "./-in.dat", "a.pbm"}, directory.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    const testing::ToolRun forms = testing::runProgram(
        VYNE_RENDER, {"--form=1", "--t", "pbm", "--", "-in.dat", "b.out"}, directory.path());
    ASSERT_EQ(forms.status, 0) << forms.err;
    EXPECT_EQ(testing::readWhole(directory.path() / "b.out"),
              testing::readWhole(directory.path() / "a.pbm"));
    const testing::ToolRun encode =
        testing::runProgram(VYNE_ENCODE, {"--pa=1", "--", "a.pbm", "a.dat"}, directory.path());
    EXPECT_EQ(encode.status, 0) << encode.err;
    const testing::ToolRun version = testing::runProgram(VYNE_ENCODE, {"--vers"}, directory.path());
    EXPECT_EQ(version.out.rfind("vyne-encode ", 0), 0U) << version.out;
}

}  // namespace
}  // namespace vyne::tools
