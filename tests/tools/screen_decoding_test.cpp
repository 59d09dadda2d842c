/*
 * Runs the decoder and the screen counter in-process over scripted bytes and checks that they
 * agree on the number of screens. A byte source is wrapped in a fax reader, whose given name turns
 * up in failure messages, and a sink tallies the screens handed on. The fault test shows that
 * finished screens are delivered before a read error surfaces; the table test holds the separate
 * count to what decoding really delivers.
 */
#include "tools/render/screen_decoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "services/disk_fault.h"
#include "support/repeated_text.h"
#include "support/services_fixtures.h"
#include "tools/common/tool_failure.h"
#include "tools/render/fax_input.h"
#include "tools/render/screen_count.h"

namespace vyne::tools {
namespace {

// Delivers its bytes, then fails the next read.
class FailingSource : public ByteSource {
public:
    explicit FailingSource(std::string bytes) : bytes_(std::move(bytes)) {}

    // A request reaching past the end gets the short remainder first; only the following call
    // throws. The source thus never reports an ordinary end of data.
    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        if (next_ == bytes_.size()) {
            throw DiskFaultError(DiskFault::MediaError);
        }
        const std::size_t count = std::min(size, bytes_.size() - next_);
        std::memcpy(buffer, bytes_.data() + next_, count);
        next_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t next_ = 0;
};

class CountingSink : public ScreenSink {
public:
    void takeScreen(const GraphicsPage&) override { ++screens; }
    int screens = 0;
};

using testing::repeat;

// 64 band changes fill two screens within four whole records; the fault
// strikes the fifth record, before the end of the file.
TEST(ScreenDecoding, ReadFaultInTheMiddleFailsAfterTheScreensBeforeIt) {
    // 64 * 6 = 384 bytes make three records of 128; the zeros fill the fourth, so the fault falls
    // on a record boundary.
    std::string bytes = repeat("Kc0000", 64);
    bytes.resize(4 * 128, '0');
    const auto reader = faxReaderOver(std::make_unique<FailingSource>(bytes), nullptr, "big.dat");
    CountingSink sink;
    ProgressLine progress("test", false);
    try {
        decodeScreens(*reader, 1.0F, sink, progress);
        ADD_FAILURE() << "no failure";
    } catch (const ToolFailure& failure) {
        EXPECT_STREQ(failure.what(), "big.dat: read failed: Input/output error");
    }
    // The third screen, begun but not filled, is not handed on when the read fails.
    EXPECT_EQ(sink.screens, 2);
}

// The count is the screens that fill up, 32 band changes each, and the
// last one; the record rules and the decoder's end apply.
TEST(ScreenDecoding, CountsTheScreensThatDecodingHandsOn) {
    const std::string bandChange = "Kc0000";
    struct Case {
        const char* name;
        std::string file;
        std::uint64_t screens;
    };
    // The expected number is band changes / 32, rounded down, plus 1: 31 give 1, 32 give 2, 96
    // give 4. A change cut off after its selector still counts as the 32nd, while a lone K does
    // not.
    const Case cases[] = {
        {"empty", "", 1},
        {"31 band changes", repeat(bandChange, 31) + "o", 1},
        {"32 band changes", repeat(bandChange, 32) + "o", 2},
        {"a band change cut by the end", repeat(bandChange, 31) + "oKc", 2},
        {"a K at the very end", repeat(bandChange, 31) + "oK", 1},
        {"a second K is the selector", repeat(bandChange, 31) + "KKc0000o", 1},
        {"parameters are never read as a band change", repeat("KcKc00", 64) + "o", 3},
        {"Ctrl-Z ends the data", repeat(bandChange, 31) + "\x1a" + bandChange + "o", 1},
        {"columns past the clipping", repeat(std::string(700, 'o') + bandChange, 96) + "o", 4},
    };
    for (const Case& c : cases) {
        // Counting is not told the format, so one count has to hold for both.
        for (const float format : {1.0F, 2.0F}) {
            SCOPED_TRACE(c.name);
            const auto reader = faxReaderOver(
                std::make_unique<vyne::testing::ScriptedSource>(c.file), nullptr, "in.dat");
            ProgressLine progress("test", false);
            EXPECT_EQ(countScreens(*reader, progress), c.screens);
            // Counting has already read the first reader, so decoding starts on a fresh one over
            // the same bytes.
            const auto again = faxReaderOver(
                std::make_unique<vyne::testing::ScriptedSource>(c.file), nullptr, "in.dat");
            CountingSink sink;
            // The returned number and the sink's tally are checked separately, so a screen counted
            // but never delivered fails.
            EXPECT_EQ(decodeScreens(*again, format, sink, progress), c.screens);
            EXPECT_EQ(static_cast<std::uint64_t>(sink.screens), c.screens);
        }
    }
}

}  // namespace
}  // namespace vyne::tools
