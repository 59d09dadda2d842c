#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/common/tool_failure.h"
#include "tools/write/counted_screens.h"
#include "tools/write/output_format.h"

namespace vyne::tools {
namespace {

struct NameCase {
    std::string name;
    std::optional<std::string> ending;
};

// The ending names the format in either case; "-" is PBM; a bare ending,
// or one after a slash, names nothing.
TEST(OutputFormat, IsTheOneItsNameEndsIn) {
    const NameCase cases[] = {
        {"out.pbm", ".pbm"},        {"out.PNG", ".png"},        {"a.b.tif", ".tif"},
        {"out.TIFF", ".tif"},       {"out.Pdf", ".pdf"},        {"-", ".pbm"},
        {"out.gif", std::nullopt},  {"out", std::nullopt},      {".png", std::nullopt},
        {"dir/.png", std::nullopt}, {"out.png.", std::nullopt},
    };
    for (const NameCase& test : cases) {
        const OutputFormat* format = outputFormatOf(test.name);
        if (test.ending) {
            ASSERT_NE(format, nullptr) << test.name;
            EXPECT_EQ(format->ending, *test.ending) << test.name;
        } else {
            EXPECT_EQ(format, nullptr) << test.name;
        }
    }
}

TEST(OutputFormat, MessagesNameEveryTypeAndEnding) {
    EXPECT_EQ(typeNamesText(), "png, pbm, tif, pdf");
    EXPECT_EQ(endingsText(), ".png, .pbm, .tif, .tiff or .pdf");
}

// Counts what reaches it.
class RecordingWriter : public ScreenWriter {
public:
    RecordingWriter(int& taken, bool& finished) : taken_(taken), finished_(finished) {}
    void takeScreen(const GraphicsPage&) override { ++taken_; }
    void finish() override { finished_ = true; }

private:
    int& taken_;
    bool& finished_;
};

struct CountCase {
    std::optional<std::uint64_t> expected;
    int given;
    // Where it fails: the screen (from 1) refused, 0 at finish, none.
    std::optional<int> refusedScreen;
    // The screens the writer gets.
    int reached;
};

// A screen beyond the count never reaches the writer; too few screens fail
// before the output is completed.
TEST(CountedScreens, HoldsTheInputToTheCountOfTheFirstPass) {
    const CountCase cases[] = {
        {2, 2, std::nullopt, 2},
        {2, 3, 3, 2},
        {2, 1, 0, 1},
        {0, 1, 1, 0},
        {std::nullopt, 5, std::nullopt, 5},
    };
    const GraphicsPage page;
    for (const CountCase& test : cases) {
        int taken = 0;
        bool finished = false;
        CountedScreens sink(std::make_unique<RecordingWriter>(taken, finished), test.expected,
                            "in.dat");
        std::optional<int> refused;
        try {
            for (int screen = 1; screen <= test.given; ++screen) {
                refused = screen;
                sink.takeScreen(page);
            }
            refused = 0;
            sink.finish();
            refused.reset();
        } catch (const ToolFailure& failure) {
            EXPECT_STREQ(failure.what(), "in.dat: changed while it was being read");
        }
        EXPECT_EQ(refused, test.refusedScreen) << test.given << " screens";
        EXPECT_EQ(taken, test.reached) << test.given << " screens";
        EXPECT_EQ(finished, !test.refusedScreen.has_value()) << test.given << " screens";
    }
}

}  // namespace
}  // namespace vyne::tools
