#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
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

// Three screens, the last record not full, no end mark: the record rules
// apply to a stream as to a file.
const std::string kData = "o" + repeat("Kc0000o0?", 70) + "K";

// Standard input, a FIFO and a process substitution give the bytes that the
// file gives, whether the output is written in one pass or needs the
// screens counted first.
TEST(StreamInput, StandardInputAndFifosGiveWhatTheFileGives) {
    for (const std::string output : {"out.pbm", "out.png", "out.tif", "out.pdf", "-"}) {
        SCOPED_TRACE(output);
        TempDirectory directory;
        directory.write("in.dat", kData);
        const ToolRun file = runProgram(VYNE_RENDER, {"in.dat", output}, directory.path());
        ASSERT_EQ(file.status, 0) << file.err;
        const std::string expected =
            output == "-" ? file.out : readWhole(directory.path() / output);
        ASSERT_FALSE(expected.empty());
        const auto produced = [&](const ToolRun& run) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            return output == "-" ? run.out : readWhole(directory.path() / output);
        };

        EXPECT_EQ(produced(runWithInput(VYNE_RENDER, {"-", output}, directory.path(),
                                        (directory.path() / "in.dat").string())),
                  expected)
            << "standard input";
        {
            const FifoWriter writer(directory.path() / "in.fifo", kData);
            EXPECT_EQ(produced(runProgram(VYNE_RENDER, {"in.fifo", output}, directory.path())),
                      expected)
                << "FIFO";
        }
        const ToolRun substituted =
            runProgram("/bin/bash",
                       {"-c", "\"$0\" <(cat in.dat) " + std::string(output == "-" ? "-" : output),
                        VYNE_RENDER},
                       directory.path());
        EXPECT_EQ(produced(substituted), expected) << "process substitution";
    }
}

// The data of a stream end at its first Ctrl-Z: the tool reads no further,
// and ends while the writer still holds the stream open with more behind
// it, with the output that the bytes up to the Ctrl-Z give as a file.
TEST(StreamInput, AStreamIsReadToItsFirstCtrlZOnly) {
    const std::string ended = kData + "\x1a";
    for (const std::string output : {"out.pbm", "out.png", "out.tif", "out.pdf", "-"}) {
        SCOPED_TRACE(output);
        TempDirectory directory;
        directory.write("in.dat", ended);
        const ToolRun file = runProgram(VYNE_RENDER, {"in.dat", output}, directory.path());
        ASSERT_EQ(file.status, 0) << file.err;
        const std::string expected =
            output == "-" ? file.out : readWhole(directory.path() / output);
        fs::remove(directory.path() / output);
        FifoWriter writer(directory.path() / "in.fifo", ended + std::string(1 << 18, 'o'), false);
        SpawnedTool tool(VYNE_RENDER, {"in.fifo", output}, directory.path());
        ASSERT_TRUE(tool.endsWithin(std::chrono::seconds(20))) << "still reading";
        EXPECT_EQ(tool.wait(), 0) << tool.err();
        EXPECT_EQ(output == "-" ? tool.out() : readWhole(directory.path() / output), expected);
    }
}

// A stream without an end, for an output that needs the screens counted
// first: what is kept of it while it is read is no more than its screens
// (here, one that never fills), whatever it brings.
TEST(StreamInput, AnEndlessStreamKeepsNoMoreThanItsScreens) {
    for (const std::string output : {"out.png", "out.tif"}) {
        SCOPED_TRACE(output);
        TempDirectory directory;
        SpawnedTool tool(VYNE_RENDER, {"/dev/zero", output}, directory.path());
        // Begun once the output is open; then reading for half a second.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (filesWrittenBy(tool.pid()).empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::uint64_t kept = 0;
        std::string files;
        for (const WrittenFile& file : filesWrittenBy(tool.pid())) {
            kept += file.size;
            files += file.path + " (" + std::to_string(file.size) + " bytes) ";
        }
        EXPECT_LT(kept, std::uint64_t{1} << 20) << files;
        tool.signal(SIGTERM);
        const int status = tool.wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << tool.err();
        EXPECT_TRUE(entriesOf(directory.path()).empty());
    }
}

// Random bytes hold a Ctrl-Z within a few hundred: the picture of what
// comes before it is written, and the tool ends.
TEST(StreamInput, RandomBytesEndAtTheirFirstCtrlZ) {
    TempDirectory directory;
    SpawnedTool tool(VYNE_RENDER, {"/dev/urandom", "out.png"}, directory.path());
    ASSERT_TRUE(tool.endsWithin(std::chrono::seconds(20))) << "still reading";
    EXPECT_EQ(tool.wait(), 0) << tool.err();
    EXPECT_EQ(readWhole(directory.path() / "out.png").substr(1, 3), "PNG");
}

// The first bytes of another picture format get one warning line; the
// bytes are still drawn as fax data.
TEST(StreamInput, PictureSignaturesAreWarnedAbout) {
    struct Case {
        std::string bytes;
        std::string format;  // empty: no warning
    };
    for (const Case& c : {
             Case{std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10), "JPEG"},
             Case{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "PNG"},
             Case{"GIF89a\x01\0\x01\0", "GIF"},
             Case{std::string("II*\0\x08\0\0\0", 8), "TIFF"},
             Case{std::string("MM\0*\0\0\0\x08", 8), "TIFF"},
             Case{std::string("II+\0\x08\0\0\0", 8), "BigTIFF"},
             Case{std::string("MM\0+\0\x08\0\0", 8), "BigTIFF"},
             Case{"%PDF-1.4\n%", "PDF"},
             Case{"P4\n640 192\n", "Netpbm"},
             Case{"P6 1 1 255 ", "Netpbm"},
             // A BMP of 17,698,870 bytes: the size, then the reserved zeros.
             Case{std::string("BM\x36\x10\x0e\x01\0\0\0\0\x36\0", 12), "BMP"},
             Case{std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "WebP"},
             // Fax data that merely begin with the same letters.
             Case{"BMoooooooooooo", ""},
             Case{"P4oooo", ""},
             Case{"RIFFooooAVI LIST", ""},
             Case{"oooo", ""},
             Case{"", ""},
         }) {
        TempDirectory directory;
        directory.write("in.dat", c.bytes);
        directory.write("plain.dat", c.bytes);
        const ToolRun run = runProgram(VYNE_RENDER, {"in.dat", "out.pbm"}, directory.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.format.empty()
                               ? ""
                               : "vyne-render: warning: 'in.dat': begins like a " + c.format +
                                     " picture; read as fax data all the same\n")
            << c.bytes;
        const ToolRun piped = runWithInput(VYNE_RENDER, {"-", "out.png"}, directory.path(),
                                           (directory.path() / "in.dat").string());
        EXPECT_EQ(piped.err, c.format.empty()
                                 ? ""
                                 : "vyne-render: warning: standard input: begins "
                                   "like a " +
                                       c.format + " picture; read as fax data all the same\n")
            << c.bytes;
    }
}

}  // namespace
}  // namespace vyne::testing
