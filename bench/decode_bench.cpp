// The decoder with the reader, drawing into a page, as the viewer does it
// but without a terminal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "fax/fax_decoder.h"
#include "fax_fixture.h"
#include "services/byte_source.h"
#include "services/record_reader.h"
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

}  // namespace

BENCHMARK_MAIN();
