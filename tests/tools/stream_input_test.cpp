#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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
                               : "vyne-render: warning: in.dat: begins like a " + c.format +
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
