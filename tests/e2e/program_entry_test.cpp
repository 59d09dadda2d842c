// What every program does at its start and for --help and --version,
// whatever standard streams it is given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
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
#include "support/temp_directory.h"

namespace vyne::e2e {
namespace {

const std::array<std::string, 3> kPrograms{VYNE_BINARY, VYNE_RENDER, VYNE_ENCODE};

std::string nameOf(const std::string& program) {
    return std::filesystem::path(program).filename().string();
}

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the process's descriptor points, as /proc tells; empty when it is
// closed.
std::string descriptorTarget(pid_t process, int fd) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(
        "/proc/" + std::to_string(process) + "/fd/" + std::to_string(fd), error);
    return error ? std::string{} : target.string();
}

// A program started with its standard streams as the file actions make
// them, in directory.
class Started {
public:
    Started(const std::string& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& directory, posix_spawn_file_actions_t& files) {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(directory);
        spawned_ =
            ::posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ) == 0;
        std::filesystem::current_path(before);
    }
    ~Started() {
        if (spawned_ && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    bool spawned() const { return spawned_; }
    pid_t pid() const { return pid_; }
    // The exit status, -1 where it did not exit.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    bool spawned_ = false;
    bool waited_ = false;
};

// Standard output into the file out (or the device), standard error into
// err, standard input from /dev/null.
struct Redirected {
    explicit Redirected(const std::string& out, const std::string& err) {
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    ~Redirected() { posix_spawn_file_actions_destroy(&files); }
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;

    posix_spawn_file_actions_t files{};
};

// --help and --version to a device that is full: the write error is
// reported on standard error and the status is 1, as GNU programs do.
TEST(ProgramEntry, HelpAndVersionOnAFullDeviceReportTheWriteErrorAndExitOne) {
    const testing::TempDirectory directory;
    const std::string errors = (directory.path() / "err").string();
    for (const std::string& program : kPrograms) {
        for (const char* option : {"--help", "--version"}) {
            Redirected streams("/dev/full", errors);
            Started started(program, {option}, directory.path(), streams.files);
            ASSERT_TRUE(started.spawned()) << program;
            EXPECT_EQ(started.wait(), 1) << program << " " << option;
            EXPECT_EQ(contentsOf(errors),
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
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, input[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&files, input[0]);
        posix_spawn_file_actions_addclose(&files, input[1]);
        posix_spawn_file_actions_addclose(&files, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&files, STDERR_FILENO);
        Started started(program, converter.arguments, directory.path(), files);
        posix_spawn_file_actions_destroy(&files);
        ::close(input[0]);
        ASSERT_TRUE(started.spawned()) << program;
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
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&files, STDERR_FILENO);
    Started started(VYNE_RENDER, {"--to", "pbm", "looks.dat", "out.pbm"}, directory.path(), files);
    posix_spawn_file_actions_destroy(&files);
    ASSERT_TRUE(started.spawned());
    EXPECT_EQ(started.wait(), 0);

    // A binary PBM of one screen: "P4", the width 640 and the height 192,
    // one blank, then 80 bytes a row and nothing else.
    const std::string picture = contentsOf(directory.path() / "out.pbm");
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
            EXPECT_EQ(contentsOf(capture / "err"),
                      nameOf(c.program) + ": standard input: Bad file descriptor\n")
                << shown;
            EXPECT_EQ(contentsOf(capture / "out"), "") << shown;
        } else if (c.closed == Closed::Output) {
            EXPECT_EQ(contentsOf(capture / "err"),
                      nameOf(c.program) + ": standard output: Bad file descriptor\n")
                << shown;
        } else {
            EXPECT_EQ(contentsOf(capture / "out"), "") << shown;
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
    EXPECT_FALSE(contentsOf(directory.path() / "out.pbm").empty());
    EXPECT_FALSE(contentsOf(directory.path() / "out.dat").empty());
}

}  // namespace
}  // namespace vyne::e2e
