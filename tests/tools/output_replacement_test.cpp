#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <utility>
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

mode_t typeOf(const fs::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & S_IFMT;
}

// Runs a program in directory with its standard output a pipe, and
// collects what comes through the pipe and the exit status.
ToolRun runIntoPipe(const std::string& program, const std::vector<std::string>& arguments,
                    const fs::path& directory) {
    ChildLaunch launch;
    launch.words = programWords(program, arguments);
    launch.directory = directory;
    const ProgramOutput output = outputOf(std::move(launch));
    ToolRun run;
    run.out = output.out;
    run.status = output.status >= 0 && WIFEXITED(output.status) ? WEXITSTATUS(output.status) : -1;
    return run;
}

// Runs a program that writes into a FIFO, reading from the FIFO as it
// runs; the read end is opened first, so that neither side waits for the
// other, and a program that never opens the FIFO leaves nothing read.
struct FifoRun {
    ToolRun run;
    std::string read;
};

FifoRun runIntoFifo(const std::string& program, const std::vector<std::string>& arguments,
                    const fs::path& directory, const fs::path& fifo) {
    const int descriptor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::future<ToolRun> tool =
        std::async(std::launch::async, [&] { return runProgram(program, arguments, directory); });
    FifoRun result;
    std::array<char, 1 << 16> chunk{};
    for (bool ended = false;;) {
        const ssize_t got = ::read(descriptor, chunk.data(), chunk.size());
        if (got > 0) {
            result.read.append(chunk.data(), static_cast<std::size_t>(got));
        } else if (ended) {
            break;
        } else {
            ended = tool.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
        }
    }
    ::close(descriptor);
    result.run = tool.get();
    return result;
}

// An output of each type and each converter, written into something that
// is not a regular file, gets the bytes that a regular file of that name
// gets; only a PBM file's header differs: a regular one is written in one
// pass, its height filled in at the end in a padded field, and anything
// else gets the header that standard output gets.
struct DeviceCase {
    std::string program;
    std::vector<std::string> arguments;  // the output name follows
    std::string reference = "regular";
};

std::vector<DeviceCase> deviceCases() {
    return {{VYNE_RENDER, {"--to", "png", "in.dat"}},
            {VYNE_RENDER, {"--to", "pbm", "in.dat"}, "-"},
            {VYNE_RENDER, {"--to", "tif", "in.dat"}},
            {VYNE_RENDER, {"--to", "pdf", "in.dat"}},
            {VYNE_ENCODE, {"in.pbm"}}};
}

std::string regularOutput(const DeviceCase& c, const TempDirectory& directory) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(c.reference);
    const ToolRun run = runProgram(c.program, arguments, directory.path());
    EXPECT_EQ(run.status, 0) << run.err;
    if (c.reference == "-") {
        return run.out;
    }
    const fs::path path = directory.path() / c.reference;
    std::string bytes = readWhole(path);
    fs::remove(path);
    return bytes;
}

struct DeviceFixture {
    TempDirectory directory;
    DeviceFixture() {
        directory.write("in.dat", kData);
        directory.write("in.pbm", "P4\n8 1\n\x80");
    }
};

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

// A FIFO is written into, not replaced, and its reader gets the bytes of
// a regular file.
TEST(OutputReplacement, AFifoIsWrittenIntoAndStaysAFifo) {
    for (const DeviceCase& c : deviceCases()) {
        DeviceFixture fixture;
        const fs::path fifo = fixture.directory.path() / "out.fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const std::string expected = regularOutput(c, fixture.directory);
        ASSERT_FALSE(expected.empty());
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("out.fifo");
        const FifoRun run = runIntoFifo(c.program, arguments, fixture.directory.path(), fifo);
        EXPECT_EQ(run.run.status, 0) << arguments.front() << ": " << run.run.err;
        EXPECT_TRUE(run.read == expected)
            << arguments[1] << ": " << run.read.size() << " bytes, not " << expected.size();
        EXPECT_EQ(typeOf(fifo), static_cast<mode_t>(S_IFIFO));
        EXPECT_EQ(entriesOf(fixture.directory.path()),
                  (std::vector<std::string>{"in.dat", "in.pbm", "out.fifo"}));
    }
}

// A character device under the output name, reached directly or through
// a link, stays that device.
TEST(OutputReplacement, ACharacterDeviceStaysADevice) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mknod needs root";
    }
    for (const DeviceCase& c : deviceCases()) {
        DeviceFixture fixture;
        const fs::path device = fixture.directory.path() / "null";
        // The numbers of the null device: whatever is written is dropped.
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        fs::create_symlink("null", fixture.directory.path() / "link");
        for (const char* name : {"null", "link"}) {
            std::vector<std::string> arguments = c.arguments;
            arguments.push_back(name);
            const ToolRun run = runProgram(c.program, arguments, fixture.directory.path());
            EXPECT_EQ(run.status, 0) << name << ": " << run.err;
            EXPECT_EQ(typeOf(device), static_cast<mode_t>(S_IFCHR)) << name;
            EXPECT_TRUE(fs::is_symlink(fixture.directory.path() / "link"));
        }
        EXPECT_EQ(entriesOf(fixture.directory.path()),
                  (std::vector<std::string>{"in.dat", "in.pbm", "link", "null"}));
    }
}

// /dev/stdout on a pipe is the pipe: the bytes go through it.
TEST(OutputReplacement, DevStdoutOnAPipeGetsTheBytes) {
    for (const DeviceCase& c : deviceCases()) {
        DeviceFixture fixture;
        const std::string expected = regularOutput(c, fixture.directory);
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("/dev/stdout");
        const ToolRun run = runIntoPipe(c.program, arguments, fixture.directory.path());
        EXPECT_EQ(run.status, 0) << arguments[1];
        EXPECT_TRUE(run.out == expected)
            << arguments[1] << ": " << run.out.size() << " bytes, not " << expected.size();
    }
}

// A name of an open descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N,
// or a link to one) that is a regular file is written into through that
// descriptor, as "-" writes standard output: at the descriptor's offset, in
// its append mode, between what the shell writes before and after.
TEST(OutputReplacement, ADescriptorNameIsWrittenThroughTheDescriptor) {
    struct Case {
        std::string output;
        std::string descriptor;
        std::string redirection;  // ">" or ">>" into out.txt
    };
    for (const DeviceCase& c : deviceCases()) {
        DeviceFixture fixture;
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("-");
        const ToolRun reference = runProgram(c.program, arguments, fixture.directory.path());
        ASSERT_EQ(reference.status, 0) << reference.err;
        fs::create_symlink("/dev/stdout", fixture.directory.path() / "stdout.link");
        for (const Case& d : {Case{"/dev/stdout", "1", ">"}, Case{"/dev/stdout", "1", ">>"},
                              Case{"/dev/fd/1", "1", ">"}, Case{"/proc/self/fd/1", "1", ">>"},
                              Case{"/dev/fd/3", "3", ">>"}, Case{"stdout.link", "1", ">"}}) {
            std::string command =
                "printf 'old\\n' >out.txt; { echo header >&" + d.descriptor + "; \"$0\"";
            for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
                command += " " + arguments[i];
            }
            command += " " + d.output + "; echo footer >&" + d.descriptor + "; } " +
                       (d.descriptor == "1" ? "" : d.descriptor) + d.redirection + " out.txt";
            const ToolRun run =
                runProgram("/bin/bash", {"-c", command, c.program}, fixture.directory.path());
            EXPECT_EQ(run.status, 0) << command << ": " << run.err;
            const std::string expected = (d.redirection == ">>" ? "old\n" : "") +
                                         std::string("header\n") + reference.out + "footer\n";
            const std::string written = readWhole(fixture.directory.path() / "out.txt");
            EXPECT_TRUE(written == expected)
                << command << ": " << written.size() << " bytes, not " << expected.size();
            EXPECT_EQ(entriesOf(fixture.directory.path()),
                      (std::vector<std::string>{"in.dat", "in.pbm", "out.txt", "stdout.link"}));
        }
    }
}

// An output link named through a subdirectory leads from that
// subdirectory: sub/link.png -> real.png is sub/real.png.
TEST(OutputReplacement, ALinkInASubdirectoryLeadsFromThere) {
    DeviceFixture fixture;
    const fs::path& top = fixture.directory.path();
    fs::create_directory(top / "sub");
    fs::create_symlink("real.png", top / "sub" / "link.png");
    fixture.directory.write("real.png", "not this one");
    const ToolRun run = runProgram(VYNE_RENDER, {"in.dat", "sub/link.png"}, top);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readWhole(top / "sub" / "real.png").substr(1, 3), "PNG");
    EXPECT_EQ(readWhole(top / "real.png"), "not this one");
    EXPECT_EQ(entriesOf(top / "sub"), (std::vector<std::string>{"link.png", "real.png"}));
}

// The temporary file beside an output takes a name of its own length, so
// that an output name as long as a directory entry may be is written.
TEST(OutputReplacement, ALongOutputNameIsWritten) {
    DeviceFixture fixture;
    const std::string render = std::string(246, 'r') + ".png";
    const std::string encode = std::string(246, 'e') + ".dat";
    ASSERT_EQ(render.size(), 250U);
    const ToolRun rendered = runProgram(VYNE_RENDER, {"in.dat", render}, fixture.directory.path());
    const ToolRun encoded = runProgram(VYNE_ENCODE, {"in.pbm", encode}, fixture.directory.path());
    EXPECT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(entriesOf(fixture.directory.path()),
              (std::vector<std::string>{encode, "in.dat", "in.pbm", render}));
    EXPECT_FALSE(readWhole(fixture.directory.path() / render).empty());
}

}  // namespace
}  // namespace vyne::testing
