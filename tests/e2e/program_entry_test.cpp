// What every program does at its start and for --help and --version,
// whatever standard streams it is given.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/vyne_run.h"
#include "support/child_program.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"

namespace vyne::e2e {
namespace {

const std::array<std::string, 3> kPrograms{VYNE_BINARY, VYNE_RENDER, VYNE_ENCODE};

std::string nameOf(const std::string& program) {
    return std::filesystem::path(program).filename().string();
}

// Where the process's descriptor points, as /proc tells; empty when it is
// closed.
std::string descriptorTarget(pid_t process, int fd) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(
        "/proc/" + std::to_string(process) + "/fd/" + std::to_string(fd), error);
    return error ? std::string{} : target.string();
}

// A program started in directory with its standard streams as given.
testing::ChildLaunch launchOf(const std::string& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& directory, testing::ChildStream input,
                              testing::ChildStream output, testing::ChildStream error) {
    testing::ChildLaunch launch;
    launch.words = arguments;
    launch.words.insert(launch.words.begin(), program);
    launch.directory = directory;
    launch.input = std::move(input);
    launch.output = std::move(output);
    launch.error = std::move(error);
    return launch;
}

// The exit status of a program that exited; -1 otherwise.
int exitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// --help and --version to a device that is full: the write error is
// reported on standard error and the status is 1, as GNU programs do.
TEST(ProgramEntry, HelpAndVersionOnAFullDeviceReportTheWriteErrorAndExitOne) {
    const testing::TempDirectory directory;
    const std::string errors = (directory.path() / "err").string();
    for (const std::string& program : kPrograms) {
        for (const char* option : {"--help", "--version"}) {
            testing::ChildProgram started(launchOf(
                program, {option}, directory.path(), testing::ChildStream::nothing(),
                testing::ChildStream::writeTo("/dev/full"), testing::ChildStream::writeTo(errors)));
            ASSERT_TRUE(started.started()) << program;
            EXPECT_EQ(exitStatusOf(started.wait()), 1) << program << " " << option;
            EXPECT_EQ(testing::readWhole(errors),
                      nameOf(program) + ": write error: No space left on device\n")
                << program << " " << option;
        }
    }
}

// Descriptors 0 to 2 that a program is started without are open on
// /dev/null while it runs, so that nothing it opens takes their place.
TEST(ProgramEntry, ClosedStandardDescriptorsAreOpenOnDevNull) {
    const testing::TempDirectory directory;
    // The converters read standard input from a pipe that stays open: they
    // wait there, standard output and error closed.
    struct Converter {
        std::string program;
        std::vector<std::string> arguments;
    };
    for (const Converter& converter :
         {Converter{VYNE_RENDER, {"-", "out.pbm"}}, Converter{VYNE_ENCODE, {"-", "out.dat"}}}) {
        const std::string& program = converter.program;
        std::array<int, 2> input{-1, -1};
        ASSERT_EQ(::pipe(input.data()), 0);
        testing::ChildProgram started(launchOf(program, converter.arguments, directory.path(),
                                               testing::ChildStream::descriptorOf(input[0]),
                                               testing::ChildStream::closed(),
                                               testing::ChildStream::closed()));
        ::close(input[0]);
        ASSERT_TRUE(started.started()) << program;
        // Waiting for input to arrive, it has set up its descriptors; before
        // that the loader may hold a library open on either number.
        const auto settled = [&] {
            return descriptorTarget(started.pid(), STDOUT_FILENO) == "/dev/null" &&
                   descriptorTarget(started.pid(), STDERR_FILENO) == "/dev/null";
        };
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!settled() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(descriptorTarget(started.pid(), STDOUT_FILENO), "/dev/null") << program;
        EXPECT_EQ(descriptorTarget(started.pid(), STDERR_FILENO), "/dev/null") << program;
        ::close(input[1]);
    }

    // The viewer in a terminal, started without standard error.
    Launch launch;
    launch.standardErrorClosed = true;
    VyneRun vyne(launch);
    ASSERT_TRUE(vyne.atFilePrompt());
    const std::optional<pid_t> viewer = onlyChild();
    ASSERT_TRUE(viewer.has_value());
    EXPECT_EQ(descriptorTarget(*viewer, STDERR_FILENO), "/dev/null");
}

// A warning with standard error closed goes nowhere, and never into the
// picture written.
TEST(ProgramEntry, AWarningWithStandardErrorClosedStaysOutOfThePicture) {
    const testing::TempDirectory directory;
    // The PNG signature: its Ctrl-Z ends the fax data after six columns.
    directory.write("looks.dat", "\x89PNG\r\n\x1a\n");
    testing::ChildProgram started(launchOf(VYNE_RENDER, {"--to", "pbm", "looks.dat", "out.pbm"},
                                           directory.path(), testing::ChildStream::nothing(),
                                           testing::ChildStream::nowhere(),
                                           testing::ChildStream::closed()));
    ASSERT_TRUE(started.started());
    EXPECT_EQ(exitStatusOf(started.wait()), 0);

    // A binary PBM of one screen: "P4", the width 640 and the height 192,
    // one blank, then 80 bytes a row and nothing else.
    const std::string picture = testing::readWhole(directory.path() / "out.pbm");
    std::istringstream header(picture);
    std::string magic;
    int width = 0;
    int height = 0;
    header >> magic >> width >> height;
    EXPECT_EQ(magic, "P4");
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 192);
    const auto rows = static_cast<std::size_t>(header.tellg()) + 1;
    EXPECT_EQ(picture.size() - rows, 80U * 192U);
    EXPECT_EQ(picture.find("begins like"), std::string::npos) << "the warning is in the picture";
}

// A standard stream that a program was started without, named as what it
// reads or writes ("-", /dev/stdout, /dev/stdin, /dev/fd/N,
// /proc/self/fd/N, the output of --help and --version), is closed, and is
// told so as cat tells it: /dev/null stands in for it only so that no file
// the program opens takes its number. Nothing is written, and the status
// is 1.
TEST(ProgramEntry, AClosedStandardStreamThatIsNamedFailsAsClosed) {
    enum class Closed { Input, Output, Error };
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        Closed closed;
    };
    const testing::TempDirectory directory;
    // A fax file of one column, and a PBM picture of one black pixel.
    directory.write("in.dat", "o\x1a");
    directory.write("in.pbm", "P1\n1 1\n1\n");
    const std::filesystem::path capture = directory.path().string() + "-capture";
    std::filesystem::create_directories(capture);
    const std::vector<std::string> inputs{"in.dat", "in.pbm"};
    for (const Case& c : {
             Case{VYNE_RENDER, {"--to", "pbm", "in.dat", "/dev/stdout"}, Closed::Output},
             Case{VYNE_RENDER, {"in.dat", "-"}, Closed::Output},
             Case{VYNE_RENDER, {"--to", "png", "in.dat", "/proc/self/fd/1"}, Closed::Output},
             Case{VYNE_RENDER, {"--to", "tif", "in.dat", "/dev/fd/1"}, Closed::Output},
             Case{VYNE_RENDER, {"-", "in0.png"}, Closed::Input},
             Case{VYNE_RENDER, {"/dev/stdin", "in0.png"}, Closed::Input},
             Case{VYNE_RENDER, {"--pages", "/proc/self/fd/0", "in-%d.png"}, Closed::Input},
             Case{VYNE_RENDER, {"--to", "pbm", "in.dat", "/dev/fd/0"}, Closed::Input},
             Case{VYNE_RENDER, {"--to", "pbm", "in.dat", "/dev/stderr"}, Closed::Error},
             Case{VYNE_RENDER, {"--help"}, Closed::Output},
             Case{VYNE_RENDER, {"--version"}, Closed::Output},
             Case{VYNE_ENCODE, {"in.pbm", "-"}, Closed::Output},
             Case{VYNE_ENCODE, {"in.pbm", "/dev/stdout"}, Closed::Output},
             Case{VYNE_ENCODE, {"-", "in0.dat"}, Closed::Input},
             Case{VYNE_ENCODE, {"/dev/fd/0", "in0.dat"}, Closed::Input},
             Case{VYNE_ENCODE, {"--help"}, Closed::Output},
             Case{VYNE_ENCODE, {"--version"}, Closed::Output},
             Case{VYNE_BINARY, {"--help"}, Closed::Output},
             Case{VYNE_BINARY, {"--version"}, Closed::Output},
         }) {
        std::string shown = nameOf(c.program);
        for (const std::string& argument : c.arguments) {
            shown += " " + argument;
        }
        shown += c.closed == Closed::Input ? " <&-" : c.closed == Closed::Output ? " >&-" : " 2>&-";
        testing::ChildLaunch launch;
        launch.words = c.arguments;
        launch.words.insert(launch.words.begin(), c.program);
        launch.directory = directory.path();
        launch.input = c.closed == Closed::Input ? testing::ChildStream::closed()
                                                 : testing::ChildStream::nothing();
        launch.output = c.closed == Closed::Output ? testing::ChildStream::closed()
                                                   : testing::ChildStream::writeTo(capture / "out");
        launch.error = c.closed == Closed::Error ? testing::ChildStream::closed()
                                                 : testing::ChildStream::writeTo(capture / "err");
        testing::ChildProgram child(launch);
        ASSERT_TRUE(child.started()) << shown;
        const std::optional<int> status = child.waitForExit(kPatience);
        ASSERT_TRUE(status.has_value()) << shown;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << shown;
        if (c.closed == Closed::Input) {
            EXPECT_EQ(testing::readWhole(capture / "err"),
                      nameOf(c.program) + ": standard input: Bad file descriptor\n")
                << shown;
            EXPECT_EQ(testing::readWhole(capture / "out"), "") << shown;
        } else if (c.closed == Closed::Output) {
            EXPECT_EQ(testing::readWhole(capture / "err"),
                      nameOf(c.program) + ": standard output: Bad file descriptor\n")
                << shown;
        } else {
            EXPECT_EQ(testing::readWhole(capture / "out"), "") << shown;
        }
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            written.push_back(entry.path().filename().string());
        }
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, inputs) << shown;
        for (const std::string& name : written) {
            if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) {
                std::filesystem::remove(directory.path() / name);
            }
        }
        std::filesystem::remove(capture / "out");
        std::filesystem::remove(capture / "err");
    }
    std::filesystem::remove_all(capture);
}

// Without the standard streams, what names other files is converted as
// ever: /dev/null named is not the closed stream that it stands in for.
TEST(ProgramEntry, WithoutTheStandardStreamsNamedFilesAreConverted) {
    const testing::TempDirectory directory;
    directory.write("in.pbm", "P1\n1 1\n1\n");
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {VYNE_RENDER, "/dev/null", "out.pbm"},
             {VYNE_RENDER, "--to", "pbm", "/dev/null", "/dev/null"},
             {VYNE_ENCODE, "in.pbm", "/dev/null"},
             {VYNE_ENCODE, "in.pbm", "out.dat"},
         }) {
        testing::ChildLaunch launch;
        launch.words = words;
        launch.directory = directory.path();
        launch.input = testing::ChildStream::closed();
        launch.output = testing::ChildStream::closed();
        launch.error = testing::ChildStream::closed();
        testing::ChildProgram child(launch);
        ASSERT_TRUE(child.started());
        const std::optional<int> status = child.waitForExit(kPatience);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << nameOf(words.front()) << " " << words.back();
    }
    EXPECT_FALSE(testing::readWhole(directory.path() / "out.pbm").empty());
    EXPECT_FALSE(testing::readWhole(directory.path() / "out.dat").empty());
}

}  // namespace
}  // namespace vyne::e2e
