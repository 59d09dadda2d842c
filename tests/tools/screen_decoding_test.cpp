#include "tools/render/screen_decoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "services/disk_fault.h"
#include "support/repeated_text.h"
#include "tools/common/tool_failure.h"
#include "tools/render/fax_input.h"

namespace vyne::tools {
namespace {

// Delivers its bytes, then fails the next read.
class FailingSource : public ByteSource {
public:
    explicit FailingSource(std::string bytes) : bytes_(std::move(bytes)) {}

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
    EXPECT_EQ(sink.screens, 2);
}

}  // namespace
}  // namespace vyne::tools
