#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/tool_process.h"
#include "tools/tool_spawn.h"

namespace vyne::testing {
namespace {

namespace fs = std::filesystem;

// Fax data of screens of noise: every column of every band a pattern from
// a fixed sequence, so that no format packs it small.
std::string noiseScreens(int screens) {
    std::string data = "o";
    std::uint32_t state = 12345;
    for (int band = 0; band < 32 * screens; ++band) {
        data += "Kc0000";
        for (int column = 0; column < 640; ++column) {
            state = state * 1103515245U + 12345U;
            // Patterns 0 to 63 from "0"; "K" (27 from "0") would open a
            // control sequence and is left out.
            auto code = static_cast<char>('0' + (state >> 16) % 64);
            data += code == 'K' ? 'L' : code;
        }
    }
    return data + "\x1a";
}

// A picture of 640 x 600 noise, as raw PBM.
std::string noisePicture() {
    std::string picture = "P4\n640 600\n";
    std::uint32_t state = 54321;
    for (int i = 0; i < 80 * 600; ++i) {
        state = state * 1103515245U + 12345U;
        picture += static_cast<char>(state >> 24);
    }
    return picture;
}

// A write that fails says what the system said, in every format: here the
// file size limit (SIGXFSZ ignored, so that the write fails with EFBIG).
TEST(ToolMessages, AFailedWriteTellsTheSystemsReason) {
    TempDirectory directory;
    directory.write("in.dat", noiseScreens(8));
    directory.write("in.pbm", noisePicture());
    const std::vector<std::string> before = entriesOf(directory.path());
    for (const std::string command :
         {"\"$0\" in.dat out.png", "\"$0\" in.dat out.pbm", "\"$0\" in.dat out.tif",
          "\"$0\" in.dat out.pdf", "\"$1\" in.pbm out.dat"}) {
        const std::string output = command.substr(command.rfind(' ') + 1);
        const std::string program = command[2] == '0' ? "vyne-render" : "vyne-encode";
        const ToolRun run = runProgram(
            "/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 16; " + command, VYNE_RENDER, VYNE_ENCODE},
            directory.path());
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, program + ": '" + output + "': write failed: File too large\n");
        EXPECT_EQ(entriesOf(directory.path()), before) << command;
    }
}

// A small file system of its own, mounted for the test where the test may
// mount one (as root); removed again.
class FullDevice {
public:
    explicit FullDevice(fs::path path) : path_(std::move(path)) {
        fs::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDevice() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    FullDevice(const FullDevice&) = delete;
    FullDevice& operator=(const FullDevice&) = delete;
    bool mounted() const { return mounted_; }

private:
    fs::path path_;
    bool mounted_ = false;
};

// A device that fills up says so, in every format, the page files of
// --pages too: libtiff, which writes some of the files, tells only its own
// codes.
TEST(ToolMessages, AFullDeviceIsToldAsSuch) {
    TempDirectory directory;
    directory.write("in.dat", noiseScreens(8));
    const FullDevice full(directory.path() / "full");
    if (!full.mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    for (const std::string type : {"png", "pbm", "tif", "pdf"}) {
        for (const bool pages : {false, true}) {
            std::vector<std::string> arguments{"--to", type, "in.dat"};
            if (pages) {
                arguments.insert(arguments.begin(), "--pages");
            }
            arguments.push_back(pages ? "full/p%d." + type : "full/out." + type);
            const ToolRun run = runProgram(VYNE_RENDER, arguments, directory.path());
            EXPECT_EQ(run.status, 1) << type;
            const std::string ending = "': write failed: No space left on device\n";
            EXPECT_GT(run.err.size(), ending.size());
            EXPECT_EQ(run.err.substr(run.err.size() - std::min(ending.size(), run.err.size())),
                      ending)
                << run.err;
            for (const std::string& name : entriesOf(directory.path() / "full")) {
                EXPECT_EQ(name.front(), 'p') << name;
                fs::remove(directory.path() / "full" / name);
            }
        }
    }
}

// Both converters tell a failed read in the same words: the input as
// messages name it, "read failed" and the system's reason, whether the
// input is named or is standard input. Reading /proc/self/mem at its start
// fails with EIO, reading a directory with EISDIR.
TEST(ToolMessages, AFailedReadIsToldAlikeByBothConverters) {
    struct Case {
        std::string input;
        std::string standardInput;
        std::string message;
    };
    TempDirectory directory;
    fs::create_directory(directory.path() / "folder");
    const std::string folder = (directory.path() / "folder").string();
    for (const Case& c : {
             Case{"/proc/self/mem", "/dev/null",
                  "'/proc/self/mem': read failed: Input/output error"},
             Case{"folder", "/dev/null", "'folder': read failed: Is a directory"},
             Case{"-", folder, "standard input: read failed: Is a directory"},
         }) {
        for (const auto& [program, output] :
             {std::pair{std::string(VYNE_RENDER), "out.png"}, {VYNE_ENCODE, "out.dat"}}) {
            const ToolRun run =
                runWithInput(program, {c.input, output}, directory.path(), c.standardInput);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, fs::path(program).filename().string() + ": " + c.message + "\n");
            EXPECT_EQ(entriesOf(directory.path()), std::vector<std::string>{"folder"});
        }
    }
}

// A name in a message is quoted, and what a terminal would act on is
// escaped: the message stays one line, and nothing of the name reaches the
// terminal raw.
TEST(ToolMessages, NamesAreQuotedWithControlCharactersEscaped) {
    struct Case {
        std::vector<std::string> arguments;  // for vyne-render, or vyne-encode after "encode"
        std::string message;
    };
    TempDirectory directory;
    directory.write("in.dat", "o\x1a");
    directory.write("looks\x1b[2J.dat", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR");
    for (const Case& c : {
             Case{{"mis\nsing.dat", "out.png"},
                  "vyne-render: 'mis\\nsing.dat': cannot open: No such file or directory\n"},
             Case{{"encode", "mis\nsing.pbm", "out.dat"},
                  "vyne-encode: 'mis\\nsing.pbm': cannot open: No such file or directory\n"},
             Case{{"in.dat", "no/such\tfolder.png"},
                  "vyne-render: 'no/such\\tfolder.png': cannot create: No such file or "
                  "directory\n"},
             Case{{"looks\x1b[2J.dat", "out.pbm"},
                  "vyne-render: warning: 'looks\\x1b[2J.dat': begins like a PNG picture; read "
                  "as fax data all the same\n"},
             // A quote and a backslash of the name, a C1 control (CSI) as
             // UTF-8 and a stray byte are escaped; other UTF-8 is kept.
             Case{{"it's\\\xc2\x9b\xff\xc3\xa9.dat", "out.png"},
                  "vyne-render: 'it\\'s\\\\\\xc2\\x9b\\xff\xc3\xa9.dat': cannot open: No such "
                  "file or directory\n"},
             Case{{"--to", "p\rng", "in.dat", "out.png"},
                  "vyne-render: --to: 'p\\rng' is none of png, pbm, tif, pdf (see vyne-render "
                  "--help)\n"},
             // Option values and unknown options are quoted alike.
             Case{{"--compression", "l\nzw", "in.dat", "out.tif"},
                  "vyne-render: --compression: 'l\\nzw' is none of g4, deflate, none (see "
                  "vyne-render --help)\n"},
             Case{{"encode", "--page", "1\x1b[2J", "in.pbm", "out.dat"},
                  "vyne-encode: --page: '1\\x1b[2J' is not a page number (see vyne-encode "
                  "--help)\n"},
             Case{{"--fa\nst", "in.dat", "out.png"},
                  "vyne-render: unknown option '--fa\\nst' (see vyne-render --help)\n"},
             Case{{"encode", "--\x1b]0;t\x07", "in.pbm", "out.dat"},
                  "vyne-encode: unknown option '--\\x1b]0;t\\x07' (see vyne-encode --help)\n"},
         }) {
        std::vector<std::string> arguments = c.arguments;
        std::string program = VYNE_RENDER;
        if (arguments.front() == "encode") {
            program = VYNE_ENCODE;
            arguments.erase(arguments.begin());
        }
        const ToolRun run = runProgram(program, arguments, directory.path());
        EXPECT_EQ(run.err, c.message);
        fs::remove(directory.path() / "out.pbm");
    }
}

// A batch tells the files it fails on in the same words.
TEST(ToolMessages, ABatchQuotesTheNamesItReports) {
    TempDirectory directory;
    directory.write("in.dat", "o\x1a");
    const ToolRun run = runProgram(
        VYNE_RENDER, {"--output-dir", "out", "in.dat", "mis\x1bsing.dat"}, directory.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "vyne-render: 'mis\\x1bsing.dat': cannot open: No such file or directory\n"
              "vyne-render: 1 of 2 files converted, 1 failed\n");
}

}  // namespace
}  // namespace vyne::testing
