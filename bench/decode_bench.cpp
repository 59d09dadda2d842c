// The decoder with the reader, drawing into a page, as the viewer does it
// but without a terminal; and the viewer's own decoder on the console, its
// file read through the file service and its frames paced as a session
// paces them, onto a display that shows nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fax/fax_decoder.h"
#include "fax_fixture.h"
#include "host/drives.h"
#include "host/event_pump.h"
#include "services/byte_source.h"
#include "services/console.h"
#include "services/file_service.h"
#include "services/record_reader.h"
#include "viewer/fax_stream_decoder.h"
#include "viewer/view_state.h"

namespace {

class MemorySource : public vyne::ByteSource {
public:
    explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size() - next_);
        std::memcpy(buffer, bytes_.data() + next_, count);
        next_ += count;
        return count;
    }

private:
    const std::string& bytes_;
    std::size_t next_ = 0;
};

struct CountingSurface {
    vyne::GraphicsPage pageData;
    std::int64_t screens = 0;
    vyne::GraphicsPage& page() { return pageData; }
    vyne::PauseOutcome screenFull(const vyne::fax::DecodePosition& /*position*/) {
        benchmark::DoNotOptimize(pageData.bytes().data());
        ++screens;
        return vyne::PauseOutcome::GoOn;
    }
    void clearPage() { pageData.clear(); }
};

const std::string& fixture() {
    static const std::string bytes = [] {
        std::string all;
        for (int screen = 0; screen < 400; ++screen) {
            vyne::bench::appendFaxScreen(all, vyne::bench::fixtureScreen(screen), screen == 0);
        }
        return all;
    }();
    return bytes;
}

void decodeInFormat(benchmark::State& state, float format) {
    const std::string& bytes = fixture();
    for (auto _ : state) {
        vyne::RecordReader reader(std::make_unique<MemorySource>(bytes),
                                  [](vyne::FailureCode, const vyne::CallSite&) {});
        CountingSurface surface;
        vyne::ViewState view;
        view.format = format;
        vyne::fax::decodeFaxStream(reader, view, surface, vyne::fax::thinningOf(view.format));
        benchmark::DoNotOptimize(surface.screens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeToPageFormat1(benchmark::State& state) { decodeInFormat(state, 1.0F); }
void BM_DecodeToPageFormat2(benchmark::State& state) { decodeInFormat(state, 2.0F); }

BENCHMARK(BM_DecodeToPageFormat1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeToPageFormat2)->Unit(benchmark::kMillisecond);

// A host that shows nothing and has no events; every key wait gets a blank.
class NothingShown : public vyne::Display, public vyne::Keyboard, public vyne::host::EventPump {
public:
    void present(const vyne::ScreenModel& screen) override {
        benchmark::DoNotOptimize(screen.page.bytes().data());
    }
    void beep() override {}
    vyne::Key poll() override { return {}; }
    vyne::Key wait() override { return vyne::Key::character(' '); }
    bool takeBreak() override { return false; }
    void takeWaiting() override {}
    void waitForEvent() override {}
};

// The fixture as a file of the current drive, in a directory of its own.
class FixtureDrive {
public:
    FixtureDrive()
        : directory_(std::filesystem::temp_directory_path() /
                     ("vyne-decode-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(directory_);
        std::ofstream(directory_ / "BIG.DAT", std::ios::binary) << fixture();
        drives_ = std::make_unique<vyne::host::Drives>(directory_.string());
    }
    ~FixtureDrive() { std::filesystem::remove_all(directory_); }
    FixtureDrive(const FixtureDrive&) = delete;
    FixtureDrive& operator=(const FixtureDrive&) = delete;
    const vyne::host::Drives& drives() const { return *drives_; }

private:
    std::filesystem::path directory_;
    std::unique_ptr<vyne::host::Drives> drives_;
};

void BM_ViewerDecodesAFileOnTheConsole(benchmark::State& state) {
    const FixtureDrive drive;
    NothingShown host;
    vyne::host::PacedDisplay paced(host, host, std::chrono::seconds(1) / 30,
                                   std::chrono::steady_clock::now);
    for (auto _ : state) {
        vyne::Console console(paced, host);
        vyne::FileService files(console, drive.drives());
        console.setGraphicsMode();
        files.openForReading(vyne::kPictureFile, "BIG.DAT", {});
        vyne::ViewState view;
        view.format = 1.0F;
        benchmark::DoNotOptimize(vyne::FaxStreamDecoder(console, files, view));
        files.closeFile(vyne::kPictureFile);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fixture().size()));
}

BENCHMARK(BM_ViewerDecodesAFileOnTheConsole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
