#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/repeated_text.h"
#include "support/temp_directory.h"
#include "tools/fifo_writer.h"
#include "tools/tool_process.h"
#include "tools/tool_spawn.h"

namespace vyne::testing {
namespace {

namespace fs = std::filesystem;

// Ten screens: more than the first read takes, so that the tool is still
// reading the FIFO, its output begun, when the signal comes.
const std::string kScreens = "o" + repeat("Kc0000o", 320);

// How the converters' temporary files begin, in the output's directory.
const std::string kTemporaryPrefix = ".vyne-";

// Whether the directory is there and an entry of it begins with prefix
// and is more than it.
bool hasEntry(const fs::path& directory, const std::string& prefix) {
    const std::vector<std::string> names =
        fs::is_directory(directory) ? entriesOf(directory) : std::vector<std::string>{};
    for (const std::string& name : names) {
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// Waits until done() is true; false after five seconds.
template <typename Done>
bool waitFor(const Done& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Whether the process has a regular file in the directory open for
// writing: an output begun, under a temporary name or under none.
bool writesInto(pid_t pid, const fs::path& directory) {
    const std::string inside = fs::weakly_canonical(directory).string() + "/";
    const std::vector<WrittenFile> files = filesWrittenBy(pid);
    return std::any_of(files.begin(), files.end(), [&](const WrittenFile& file) {
        return file.path.compare(0, inside.size(), inside) == 0;
    });
}

bool waitForOutputBegun(const SpawnedTool& tool, const fs::path& directory) {
    return waitFor([&] { return writesInto(tool.pid(), directory); });
}

// Sends the tool the signal and waits for it to end by that signal.
::testing::AssertionResult endsBy(SpawnedTool& tool, int number) {
    tool.signal(number);
    const int status = tool.wait();
    if (!WIFSIGNALED(status)) {
        return ::testing::AssertionFailure() << "not ended by a signal: " << tool.err();
    }
    if (WTERMSIG(status) != number) {
        return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
    }
    return ::testing::AssertionSuccess();
}

struct SignalCase {
    int number;
    const char* name;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class Interrupted : public ::testing::TestWithParam<SignalCase> {};

// The tool is stopped while it waits for more of its input with the output
// half written: the temporary file goes, the older output stays (a new one
// does not appear), and the tool ends by the signal itself.
TEST_P(Interrupted, RemovesTheTemporaryFileAndEndsByTheSignal) {
    const SignalCase& c = GetParam();
    for (const std::string output : {"old.pbm", "old.pdf", "new.png"}) {
        SCOPED_TRACE(output);
        TempDirectory directory;
        const bool replaced = output != "new.png";
        if (replaced) {
            directory.write(output, "older picture");
        }
        FifoWriter writer(directory.path() / "in.fifo", kScreens, false);
        const std::vector<std::string> before = entriesOf(directory.path());
        SpawnedTool tool(VYNE_RENDER, {"in.fifo", output}, directory.path());
        ASSERT_TRUE(waitForOutputBegun(tool, directory.path()));
        if (replaced) {
            EXPECT_TRUE(hasEntry(directory.path(), kTemporaryPrefix));
        }
        ASSERT_TRUE(endsBy(tool, c.number));
        EXPECT_EQ(entriesOf(directory.path()), before);
        if (replaced) {
            EXPECT_EQ(readWhole(directory.path() / output), "older picture");
        }
    }
}

// A batch keeps what it finished and removes the file it was writing.
TEST_P(Interrupted, BatchKeepsTheFinishedFilesOnly) {
    const SignalCase& c = GetParam();
    TempDirectory directory;
    directory.write("first.dat", kScreens);
    FifoWriter writer(directory.path() / "second.fifo", kScreens, false);
    SpawnedTool tool(
        VYNE_RENDER,
        {"--jobs", "1", "--to", "pdf", "--output-dir", "out", "first.dat", "second.fifo"},
        directory.path());
    // The first file done, the second one's temporary file begun.
    const fs::path out = directory.path() / "out";
    ASSERT_TRUE(
        waitFor([&] { return fs::exists(out / "first.pdf") && writesInto(tool.pid(), out); }));
    ASSERT_TRUE(endsBy(tool, c.number));
    EXPECT_EQ(entriesOf(directory.path() / "out"), std::vector<std::string>{"first.pdf"});
}

// vyne-encode too, stopped halfway through a picture that comes slowly.
TEST_P(Interrupted, EncodeRemovesItsTemporaryFile) {
    const SignalCase& c = GetParam();
    TempDirectory directory;
    directory.write("old.dat", "older data");
    // The header of a picture of 400 rows, and 100 of them.
    FifoWriter writer(directory.path() / "in.fifo", "P4\n640 400\n" + std::string(100 * 80, '\x55'),
                      false);
    const std::vector<std::string> before = entriesOf(directory.path());
    SpawnedTool tool(VYNE_ENCODE, {"in.fifo", "old.dat"}, directory.path());
    ASSERT_TRUE(waitForOutputBegun(tool, directory.path()));
    ASSERT_TRUE(endsBy(tool, c.number));
    EXPECT_EQ(entriesOf(directory.path()), before);
    EXPECT_EQ(readWhole(directory.path() / "old.dat"), "older data");
}

// Every signal whose default action ends the program, as another program
// or the kernel sends it; the faults of the program's own code (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE) are the sanitizers' to report.
INSTANTIATE_TEST_SUITE_P(
    Signals, Interrupted,
    ::testing::Values(SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGTERM, "SIGTERM"},
                      SignalCase{SIGHUP, "SIGHUP"}, SignalCase{SIGPIPE, "SIGPIPE"},
                      SignalCase{SIGQUIT, "SIGQUIT"}, SignalCase{SIGXFSZ, "SIGXFSZ"},
                      SignalCase{SIGXCPU, "SIGXCPU"}, SignalCase{SIGALRM, "SIGALRM"},
                      SignalCase{SIGUSR1, "SIGUSR1"}, SignalCase{SIGUSR2, "SIGUSR2"},
                      SignalCase{SIGVTALRM, "SIGVTALRM"}, SignalCase{SIGPROF, "SIGPROF"},
                      SignalCase{SIGABRT, "SIGABRT"}, SignalCase{SIGTRAP, "SIGTRAP"},
                      SignalCase{SIGSYS, "SIGSYS"}, SignalCase{SIGPOLL, "SIGPOLL"},
                      SignalCase{SIGPWR, "SIGPWR"}, SignalCase{SIGSTKFLT, "SIGSTKFLT"},
                      SignalCase{SIGRTMIN, "SIGRTMIN"}, SignalCase{SIGRTMAX, "SIGRTMAX"}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Where a new file cannot be made unnamed (here /proc is not there to name
// it by), it is written as a temporary file beside its name, which the
// signal removes. Needs a mount namespace of its own, as root.
TEST(Interrupted, WithoutUnnamedFilesTheTemporaryFileIsRemoved) {
    TempDirectory directory;
    if (runProgram("/usr/bin/unshare", {"-m", "/bin/true"}, directory.path()).status != 0) {
        GTEST_SKIP() << "no mount namespace of its own here";
    }
    FifoWriter writer(directory.path() / "in.fifo", kScreens, false);
    SpawnedTool tool(
        "/usr/bin/unshare",
        {"-m", "/bin/sh", "-c", "umount -l /proc && exec \"$0\" in.fifo new.pbm", VYNE_RENDER},
        directory.path());
    ASSERT_TRUE(waitFor([&] { return hasEntry(directory.path(), kTemporaryPrefix); }));
    ASSERT_TRUE(endsBy(tool, SIGTERM));
    EXPECT_EQ(entriesOf(directory.path()), std::vector<std::string>{"in.fifo"});
}

// A signal ignored when the tool starts, as nohup or trap '' leave it,
// stays ignored: the conversion goes on to its end.
TEST(Interrupted, ASignalIgnoredAtTheStartStaysIgnored) {
    TempDirectory directory;
    directory.write("in.dat", kScreens);
    ASSERT_EQ(runProgram(VYNE_RENDER, {"in.dat", "expected.png"}, directory.path()).status, 0);
    for (const int number : {SIGHUP, SIGTERM, SIGUSR1}) {
        SCOPED_TRACE(number);
        FifoWriter writer(directory.path() / "in.fifo", kScreens, false);
        SpawnedTool tool(VYNE_RENDER, {"in.fifo", "out.png"}, directory.path(), "/dev/null",
                         {number});
        ASSERT_TRUE(waitForOutputBegun(tool, directory.path()));
        tool.signal(number);
        ASSERT_TRUE(waitFor([&] { return writer.written(); }));
        writer.release();
        const int status = tool.wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << tool.err();
        EXPECT_EQ(readWhole(directory.path() / "out.png"),
                  readWhole(directory.path() / "expected.png"));
        fs::remove(directory.path() / "in.fifo");
        fs::remove(directory.path() / "out.png");
    }
}

// A file size limit that the output passes ends the tool by SIGXFSZ, as
// the kernel sends it: no part of the output is left, and an older file of
// that name keeps its bytes.
TEST(Interrupted, AFileSizeLimitLeavesNothingBehind) {
    for (const std::string output : {"old.pbm", "new.pbm"}) {
        SCOPED_TRACE(output);
        TempDirectory directory;
        // Ten screens of PBM: 150 KiB, against a limit of 1 KiB.
        directory.write("in.dat", kScreens);
        if (output == "old.pbm") {
            directory.write(output, "older picture");
        }
        const std::vector<std::string> before = entriesOf(directory.path());
        SpawnedTool tool("/bin/bash",
                         {"-c", "ulimit -f 1; exec \"$0\" in.dat " + output, VYNE_RENDER},
                         directory.path());
        const int status = tool.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << tool.err();
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        EXPECT_EQ(entriesOf(directory.path()), before);
        if (output == "old.pbm") {
            EXPECT_EQ(readWhole(directory.path() / output), "older picture");
        }
    }
}

// A reader of standard output that goes away ends the tool by SIGPIPE.
TEST(Interrupted, AClosedPipeEndsTheToolBySigpipe) {
    TempDirectory directory;
    directory.write("in.dat", repeat(kScreens, 20));
    const ToolRun run = runProgram("/bin/bash",
                                   {"-c",
                                    "trap - PIPE; \"$0\" in.dat - | head -c 10 >/dev/null; "
                                    "echo ${PIPESTATUS[0]}",
                                    VYNE_RENDER},
                                   directory.path());
    EXPECT_EQ(run.out, std::to_string(128 + SIGPIPE) + "\n") << run.err;
}

}  // namespace
}  // namespace vyne::testing
