#include <gtest/gtest.h>

#include <string>

#include "support/temp_directory.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

struct VersionCase {
    const char* program;
    const char* expected;
};

// The program's name and version, then the licence line, and nothing else.
TEST(Version, NamesTheProgramItsVersionAndItsLicence) {
    const VersionCase cases[] = {
        {VYNE_RENDER,
         "vyne-render 1.24\nCopyright (C) 2026 the Vyne authors; MIT License, without warranty.\n"},
        {VYNE_ENCODE,
         "vyne-encode 1.24\nCopyright (C) 2026 the Vyne authors; MIT License, without warranty.\n"},
    };
    const TempDirectory directory;
    for (const VersionCase& c : cases) {
        const ToolRun run = runProgram(c.program, {"--version"}, directory.path());
        EXPECT_EQ(run.status, 0) << c.program;
        EXPECT_EQ(run.out, c.expected) << c.program;
        EXPECT_EQ(run.err, "") << c.program;
    }
}

}  // namespace
}  // namespace vyne::testing
