#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/tool_process.h"
#include "tools/two_screens.h"

namespace vyne::testing {
namespace {

namespace fs = std::filesystem;

// A PBM picture of one row, that vyne-encode reads.
const std::string kPicture = "P4\n8 1\n\x80";

struct SameFileCase {
    const char* name;
    // Run by bash in a directory holding C.DAT (fax data), p.png and
    // P-1.png (a picture) and the links the case makes; "$0" is
    // vyne-render, "$1" vyne-encode.
    std::string command;
    // The message, after the program's name; for a batch one of its lines.
    std::string message;
};

void PrintTo(const SameFileCase& c, std::ostream* out) { *out << c.name; }

class OutputIsAnInput : public ::testing::TestWithParam<SameFileCase> {};

// An output that would replace one of the inputs is refused before
// anything is written, as cp refuses: every file keeps its bytes, and no
// other file appears beside them.
TEST_P(OutputIsAnInput, IsRefusedAndEveryFileStays) {
    const SameFileCase& c = GetParam();
    TempDirectory directory;
    directory.write("C.DAT", kTwoScreens);
    directory.write("p.png", kPicture);
    directory.write("P-1.png", kPicture);
    fs::create_directory(directory.path() / "sub");
    directory.write("sub/other.dat", kTwoScreens);
    fs::create_symlink("C.DAT", directory.path() / "link.png");
    fs::create_symlink("../C.DAT", directory.path() / "sub" / "up.png");
    fs::create_hard_link(directory.path() / "C.DAT", directory.path() / "hard.pbm");
    const std::vector<std::string> before = entriesOf(directory.path());
    const ToolRun run =
        runProgram("/bin/bash", {"-c", c.command, VYNE_RENDER, VYNE_ENCODE}, directory.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.message + "\n"), std::string::npos) << run.err;
    EXPECT_EQ(readWhole(directory.path() / "C.DAT"), kTwoScreens);
    EXPECT_EQ(readWhole(directory.path() / "p.png"), kPicture);
    EXPECT_EQ(readWhole(directory.path() / "P-1.png"), kPicture);
    EXPECT_EQ(entriesOf(directory.path()), before);
    EXPECT_EQ(entriesOf(directory.path() / "sub"),
              (std::vector<std::string>{"other.dat", "up.png"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputIsAnInput,
    ::testing::Values(SameFileCase{"RenderOntoItself", "\"$0\" --to png C.DAT C.DAT",
                                   "vyne-render: 'C.DAT' and 'C.DAT' are the same file"},
                      SameFileCase{"EncodeOntoItself", "\"$1\" p.png p.png",
                                   "vyne-encode: 'p.png' and 'p.png' are the same file"},
                      SameFileCase{"ThroughALink", "\"$0\" C.DAT link.png",
                                   "vyne-render: 'C.DAT' and 'link.png' are the same file"},
                      SameFileCase{"ThroughALinkInASubdirectory", "\"$0\" C.DAT sub/up.png",
                                   "vyne-render: 'C.DAT' and 'sub/up.png' are the same file"},
                      SameFileCase{"AHardLink", "\"$0\" C.DAT hard.pbm",
                                   "vyne-render: 'C.DAT' and 'hard.pbm' are the same file"},
                      SameFileCase{"StandardInput", "\"$0\" --to pbm - C.DAT < C.DAT",
                                   "vyne-render: standard input and 'C.DAT' are the same file"},
                      SameFileCase{"EncodeFromStandardInput", "\"$1\" - p.png < p.png",
                                   "vyne-encode: standard input and 'p.png' are the same file"},
                      // Appended to, the input would grow as it is read.
                      SameFileCase{"StandardOutput", "\"$0\" --to pbm C.DAT - >> C.DAT",
                                   "vyne-render: 'C.DAT' and standard output are the same file"},
                      SameFileCase{"DevStdout", "\"$1\" p.png /dev/stdout >> p.png",
                                   "vyne-encode: 'p.png' and '/dev/stdout' are the same file"},
                      // The first page file is the input: not even that page is drawn.
                      SameFileCase{"APageFile", "\"$0\" --pages --to png P-1.png P-%d.png",
                                   "vyne-render: 'P-1.png' and 'P-1.png' are the same file"}));

// The page file that would be the input is the second one: nothing is
// written, not even the first page.
TEST(OutputIsAnInput, APageFileIsRefusedBeforeTheFirstPage) {
    TempDirectory directory;
    directory.write("C.DAT", kTwoScreens);
    fs::create_symlink("C.DAT", directory.path() / "page-02.pbm");
    const ToolRun run =
        runProgram(VYNE_RENDER, {"--pages", "C.DAT", "page-%02d.pbm"}, directory.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vyne-render: 'C.DAT' and 'page-02.pbm' are the same file\n");
    EXPECT_EQ(readWhole(directory.path() / "C.DAT"), kTwoScreens);
    EXPECT_EQ(entriesOf(directory.path()), (std::vector<std::string>{"C.DAT", "page-02.pbm"}));
}

// In a batch the file whose output is an input, its own or another's, is
// reported and the others are converted.
TEST(OutputIsAnInput, ABatchReportsThatFileAndGoesOn) {
    TempDirectory directory;
    directory.write("CHART.png", kTwoScreens);
    directory.write("a.dat", kTwoScreens);
    directory.write("b.dat", kTwoScreens);
    directory.write("c.dat", kTwoScreens);
    // a's output leads to b, another input of the batch.
    fs::create_symlink("b.dat", directory.path() / "a.png");
    const ToolRun run = runProgram(
        VYNE_RENDER, {"--jobs", "1", "--output-dir", ".", "CHART.png", "a.dat", "b.dat", "c.dat"},
        directory.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "vyne-render: 'CHART.png' and './CHART.png' are the same file\n"
              "vyne-render: 'b.dat' and './a.png' are the same file\n"
              "vyne-render: 2 of 4 files converted, 2 failed\n");
    EXPECT_EQ(readWhole(directory.path() / "CHART.png"), kTwoScreens);
    EXPECT_EQ(readWhole(directory.path() / "b.dat"), kTwoScreens);
    EXPECT_EQ(entriesOf(directory.path()),
              (std::vector<std::string>{"CHART.png", "a.dat", "a.png", "b.dat", "b.png", "c.dat",
                                        "c.png"}));
    EXPECT_EQ(readWhole(directory.path() / "c.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace vyne::testing
