#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

namespace fs = std::filesystem;

const std::string kData = std::string("o0\x1a");

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// An output name that is a symbolic link is written through: the link
// stays, and the file it leads to gets the picture.
TEST(OutputReplacement, ALinkIsWrittenThrough) {
    TempDirectory directory;
    directory.write("in.dat", kData);
    ASSERT_EQ(runProgram(VYNE_RENDER, {"in.dat", "expected.png"}, directory.path()).status, 0);
    fs::create_directory(directory.path() / "pictures");
    directory.write("pictures/real.png", "old");
    fs::create_symlink("pictures/real.png", directory.path() / "link.png");
    fs::create_symlink("link.png", directory.path() / "link2.png");
    fs::create_symlink("pictures/new.png", directory.path() / "dangling.png");
    for (const char* name : {"link.png", "link2.png", "dangling.png"}) {
        const ToolRun run = runProgram(VYNE_RENDER, {"in.dat", name}, directory.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(directory.path() / name)) << name;
    }
    const std::string expected = readWhole(directory.path() / "expected.png");
    EXPECT_EQ(readWhole(directory.path() / "pictures/real.png"), expected);
    EXPECT_EQ(readWhole(directory.path() / "pictures/new.png"), expected);
    EXPECT_EQ(entriesOf(directory.path() / "pictures"),
              (std::vector<std::string>{"new.png", "real.png"}));
}

// A replaced file keeps its mode; a new one gets the mode the umask allows.
TEST(OutputReplacement, AReplacedFileKeepsItsMode) {
    TempDirectory directory;
    directory.write("in.dat", kData);
    directory.write("kept.tif", "old");
    fs::permissions(directory.path() / "kept.tif", static_cast<fs::perms>(0640));
    directory.write("in.pbm", "P4\n8 1\n\x80");
    directory.write("kept.dat", "old");
    fs::permissions(directory.path() / "kept.dat", static_cast<fs::perms>(0604));
    const mode_t mask = ::umask(027);
    const ToolRun replaced = runProgram(VYNE_RENDER, {"in.dat", "kept.tif"}, directory.path());
    const ToolRun created = runProgram(VYNE_RENDER, {"in.dat", "new.tif"}, directory.path());
    const ToolRun encoded = runProgram(VYNE_ENCODE, {"in.pbm", "kept.dat"}, directory.path());
    ::umask(mask);
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    ASSERT_EQ(created.status, 0) << created.err;
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(modeOf(directory.path() / "kept.tif"), 0640U);
    EXPECT_EQ(modeOf(directory.path() / "new.tif"), 0640U);
    EXPECT_EQ(modeOf(directory.path() / "kept.dat"), 0604U);
    EXPECT_NE(readWhole(directory.path() / "kept.tif"), "old");
}

}  // namespace
}  // namespace vyne::testing
