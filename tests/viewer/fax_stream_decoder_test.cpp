#include "viewer/fax_stream_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "host/event_pump.h"
#include "services/console.h"
#include "services/drive_files.h"
#include "services/file_service.h"
#include "services/program_end.h"
#include "services/record_reader.h"
#include "support/headless_host.h"
#include "support/services_fixtures.h"
#include "support/test_site.h"

namespace vyne {
namespace {

// A drive whose only file, FAX.DAT, holds the given bytes and fails to read
// at a given offset.
class FaultyDrive : public DriveFiles {
public:
    FaultyDrive(std::string bytes, std::size_t faultAt)
        : bytes_(std::move(bytes)), faultAt_(faultAt) {}

    std::optional<std::vector<ShortName>> shortNames(int /*drive*/) const override {
        return std::vector<ShortName>{{"FAX", "DAT"}};
    }
    Opened open(int /*drive*/, std::string_view /*base*/,
                std::string_view /*extension*/) const override {
        auto source = std::make_unique<testing::ScriptedSource>(bytes_);
        source->failAt(faultAt_, DiskFault::MediaError);
        return {FileOpenResult::Opened, std::move(source)};
    }
    Opened openHostPath(std::string_view /*hostPath*/) const override { return {}; }
    Text shownNameOf(std::string_view hostPath) const override { return Text{hostPath}; }

private:
    std::string bytes_;
    std::size_t faultAt_;
};

// A read fault is reported at the decoder's call that first needs the
// struck data, each call under its own fixed code.
TEST(FaxStreamDecoder, ReportsAReadFaultUnderTheCodeOfTheDecodersCall) {
    struct FaultCase {
        const char* name;
        std::string data;  // the file up to the fault
        const char* report;
    };
    constexpr std::size_t kChunk = RecordReader::kChunkSize;
    const FaultCase cases[] = {
        {"between columns", std::string(kChunk, '0'), "Disk Media Error at address 1F6A:0524"},
        {"after a K", std::string(kChunk - 1, '0') + "K", "Disk Media Error at address 1F6A:0524"},
        {"amid the parameters", std::string(kChunk - 4, '0') + "Kc12",
         "Disk Media Error at address 1F6A:052C"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FaultyDrive drive(c.data + std::string(4096, '0'), c.data.size());
        HeadlessDisplay display;
        ScriptedKeyboard keys;
        Console console(display, keys);
        FileService files(console, drive);
        console.setGraphicsMode();
        files.openForReading(kPictureFile, "FAX.DAT", testing::kTestSite);
        ViewState state;
        state.format = 1.0F;
        try {
            FaxStreamDecoder(console, files, state);
            ADD_FAILURE() << "no fault reported";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.report(), c.report);
        }
    }
}

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

// Time that moves on only as the file is read: every chunk read takes the
// same time, as decoding it would.
struct ReadingTime {
    static constexpr std::chrono::milliseconds kPerChunk{4};
    TimePoint now{};
};

class TimedSource : public ByteSource {
public:
    TimedSource(const std::string& bytes, ReadingTime& time) : bytes_(bytes), time_(time) {}
    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size() - next_);
        std::copy_n(bytes_.data() + next_, count, buffer);
        next_ += count;
        if (count > 0) {
            time_.now += ReadingTime::kPerChunk;
        }
        return count;
    }

private:
    const std::string& bytes_;
    ReadingTime& time_;
    std::size_t next_ = 0;
};

// A drive whose only file, FAX.DAT, holds the bytes, read in timed chunks.
class TimedDrive : public DriveFiles {
public:
    TimedDrive(std::string bytes, ReadingTime& time) : bytes_(std::move(bytes)), time_(time) {}
    std::optional<std::vector<ShortName>> shortNames(int /*drive*/) const override {
        return std::vector<ShortName>{{"FAX", "DAT"}};
    }
    Opened open(int /*drive*/, std::string_view /*base*/,
                std::string_view /*extension*/) const override {
        return {FileOpenResult::Opened, std::make_unique<TimedSource>(bytes_, time_)};
    }
    Opened openHostPath(std::string_view /*hostPath*/) const override { return {}; }
    Text shownNameOf(std::string_view hostPath) const override { return Text{hostPath}; }

private:
    std::string bytes_;
    ReadingTime& time_;
};

// What the host was shown while the picture was drawn, and when.
class FrameRecorder : public Display, public host::EventPump {
public:
    explicit FrameRecorder(const ReadingTime& time) : time_(time) {}
    struct Frame {
        TimePoint at;
        int bands;  // bands whose first column character is on the page
    };
    void present(const ScreenModel& screen) override {
        int bands = 0;
        while (bands * 6 < 192 && screen.page.pixel(1, bands * 6)) {
            ++bands;
        }
        frames.push_back({time_.now, bands});
    }
    void beep() override {}
    void takeWaiting() override {}
    void takeAllWaiting() override { ++eventsTaken; }
    void waitForEvent() override {}

    std::vector<Frame> frames;
    int eventsTaken = 0;

private:
    const ReadingTime& time_;
};

// 31 bands of 80 KiB that never fill a screen: each lights its first 640
// columns and then runs on past the right edge. Read in chunks of 64 KiB at
// 4 ms each, with a frame of 20 ms. The first chunk is read as the file
// opens; the look before the second, at 4 ms, starts the frame after the
// last present. The page is then shown after every fifth chunk from the
// sixth (at 24, 44, ... 144 ms; the 39 chunks end at 156 ms), never sooner,
// and shows every band that began before: after n chunks ceil(4n / 5).
TEST(FaxStreamDecoder, APictureWithoutAScreenPauseIsShownAsItIsDrawnOnceAFrame) {
    constexpr std::size_t kBandBytes = 80 * 1024;
    constexpr int kBands = 31;
    constexpr auto kFrame = 20ms;
    std::string bytes;
    for (int band = 0; band < kBands; ++band) {
        std::string one = band == 0 ? "" : "Kc1234";
        one += std::string(640, 'o');
        one.resize(kBandBytes, 'p');
        bytes += one;
    }
    ReadingTime time;
    const TimedDrive drive(bytes, time);
    FrameRecorder host(time);
    host::PacedDisplay paced(host, host, kFrame, [&time] { return time.now; });
    ScriptedKeyboard keys;
    Console console(paced, keys);
    FileService files(console, drive);
    console.setGraphicsMode();
    files.openForReading(kPictureFile, "FAX.DAT", testing::kTestSite);
    ViewState state;
    state.format = 1.0F;

    EXPECT_EQ(FaxStreamDecoder(console, files, state), DecodeOutcome::EndOfFile);

    ASSERT_EQ(host.frames.size(), 7U);
    for (std::size_t i = 0; i < host.frames.size(); ++i) {
        const int chunks = 5 * static_cast<int>(i + 1) + 1;
        EXPECT_EQ(host.frames[i].at, TimePoint{} + chunks * ReadingTime::kPerChunk) << i;
        EXPECT_EQ(host.frames[i].bands, (4 * chunks + 4) / 5) << i;
    }
    EXPECT_EQ(host.eventsTaken, 7) << "the events are looked at once a frame";
}

}  // namespace
}  // namespace vyne
