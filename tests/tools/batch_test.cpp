#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/repeated_text.h"
#include "support/temp_directory.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

namespace fs = std::filesystem;

const std::string kEnd = "\x1a";

// Distinct small fax files: n + 1 screens of a column each.
std::string screens(int n) { return "o" + repeat("Kc0000o", 32 * n) + "0" + kEnd; }

struct Batch {
    TempDirectory directory;
    std::vector<std::string> inputs;

    explicit Batch(int files) {
        fs::create_directory(directory.path() / "in");
        for (int i = 0; i < files; ++i) {
            const std::string name = "in/f" + std::to_string(i) + ".dat";
            directory.write(name, screens(i % 3));
            inputs.push_back(name);
        }
    }
    ToolRun run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        return runProgram(VYNE_RENDER, arguments, directory.path());
    }
    std::string single(const std::string& input, const std::string& output) const {
        const ToolRun run = runProgram(VYNE_RENDER, {input, output}, directory.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return readWhole(directory.path() / output);
    }
};

// Every input becomes DIR/<base>.<type>, the same file a single run
// writes, on one thread or many.
TEST(RenderBatch, WritesEachInputAsASingleRunWould) {
    struct Case {
        std::vector<std::string> options;
        std::string ending;
    };
    for (const Case& c : {Case{{}, ".png"}, Case{{"--jobs", "1", "--to", "tif"}, ".tif"},
                          Case{{"--jobs=4", "--to=pdf"}, ".pdf"}, Case{{"--to", "pbm"}, ".pbm"}}) {
        Batch batch(9);
        std::vector<std::string> arguments = c.options;
        arguments.push_back("--output-dir");
        arguments.push_back("out");
        const ToolRun run = batch.run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "vyne-render: 9 of 9 files converted\n");
        std::vector<std::string> expected;
        for (int i = 0; i < 9; ++i) {
            expected.push_back("f" + std::to_string(i) + c.ending);
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(entriesOf(batch.directory.path() / "out"), expected) << c.ending;
        for (int i = 0; i < 9; ++i) {
            const std::string name = "f" + std::to_string(i);
            EXPECT_EQ(readWhole(batch.directory.path() / "out" / (name + c.ending)),
                      batch.single("in/" + name + ".dat", "single" + c.ending))
                << name << c.ending;
        }
    }
}

// A failing file in the middle is reported on its own line; the files
// before and after it are written; the summary counts it; the exit
// status is 1.
TEST(RenderBatch, AFailingFileInTheMiddleIsReportedAndTheRestGoOn) {
    for (const std::string jobs : {"1", "3"}) {
        Batch batch(5);
        batch.inputs.insert(batch.inputs.begin() + 2, "in/missing.dat");
        fs::create_directory(batch.directory.path() / "in" / "folder.dat");
        batch.inputs.insert(batch.inputs.begin() + 4, "in/folder.dat");
        const ToolRun run = batch.run({"--jobs", jobs, "--output-dir", "out"});
        EXPECT_EQ(run.status, 1);
        const std::string missing =
            "vyne-render: 'in/missing.dat': cannot open: No such file or directory\n";
        const std::string folder = "vyne-render: 'in/folder.dat': read failed: Is a directory\n";
        const std::string summary = "vyne-render: 5 of 7 files converted, 2 failed\n";
        EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(folder), std::string::npos) << run.err;
        EXPECT_EQ(run.err.size(), missing.size() + folder.size() + summary.size()) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - summary.size()), summary);
        EXPECT_EQ(entriesOf(batch.directory.path() / "out"),
                  (std::vector<std::string>{"f0.png", "f1.png", "f2.png", "f3.png", "f4.png"}))
            << "jobs " << jobs;
    }
}

TEST(RenderBatch, PagesGoUnderTheBaseNameWithTheScreenNumber) {
    TempDirectory directory;
    directory.write("two.dat", screens(1));
    directory.write("50%.dat", screens(0));
    const ToolRun run = runProgram(
        VYNE_RENDER, {"--pages", "--to", "pbm", "--output-dir", "out", "two.dat", "50%.dat"},
        directory.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(entriesOf(directory.path() / "out"),
              (std::vector<std::string>{"50%-001.pbm", "two-001.pbm", "two-002.pbm"}));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class BatchUsage : public ::testing::TestWithParam<UsageCase> {};

// Refused before anything is written: not even the directory is made.
TEST_P(BatchUsage, IsRefusedBeforeAnythingIsWritten) {
    const UsageCase& c = GetParam();
    TempDirectory directory;
    fs::create_directories(directory.path() / "a");
    fs::create_directories(directory.path() / "b");
    directory.write("a/x.dat", screens(0));
    directory.write("b/x.dat", screens(1));
    directory.write("x.fax", screens(1));
    const std::vector<std::string> before = entriesOf(directory.path());
    const ToolRun run = runProgram(VYNE_RENDER, c.arguments, directory.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vyne-render: " + c.message + " (see vyne-render --help)\n");
    EXPECT_EQ(entriesOf(directory.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchUsage,
    ::testing::Values(
        // The output that both would write is named, as --to and --pages
        // make it.
        UsageCase{"SameBaseName",
                  {"--output-dir", "out", "a/x.dat", "b/x.dat"},
                  "'a/x.dat' and 'b/x.dat' would both be written as 'out/x.png'"},
        UsageCase{"SameBaseNameOtherEnding",
                  {"--to", "pdf", "--output-dir", "out/", "a/x.dat", "x.fax"},
                  "'a/x.dat' and 'x.fax' would both be written as 'out/x.pdf'"},
        UsageCase{"SameBaseNameInPages",
                  {"--pages", "--output-dir", "o\nut", "a/x.dat", "b/x.dat"},
                  "'a/x.dat' and 'b/x.dat' would both be written as 'o\\nut/x-001.png' and "
                  "on"},
        UsageCase{"StandardInput", {"--output-dir", "out", "-"}, "- cannot be read in a batch"},
        UsageCase{"NoInput", {"--output-dir", "out"}, "expected at least one INPUT"},
        UsageCase{"NoFileName", {"--output-dir", "out", "a/"}, "'a/' has no file name"},
        UsageCase{"JobsZero",
                  {"--jobs", "0", "--output-dir", "out", "a/x.dat"},
                  "--jobs: '0' is not a count from 1 to 256"},
        UsageCase{"JobsNotANumber",
                  {"--jobs", "2x", "--output-dir", "out", "a/x.dat"},
                  "--jobs: '2x' is not a count from 1 to 256"},
        UsageCase{"JobsWithoutDirectory",
                  {"--jobs", "2", "a/x.dat", "x.pbm"},
                  "--jobs goes with --output-dir"},
        UsageCase{"CompressionForPng",
                  {"--compression", "deflate", "--output-dir", "out", "a/x.dat"},
                  "--compression deflate goes with tif or pdf, not png"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne::testing
