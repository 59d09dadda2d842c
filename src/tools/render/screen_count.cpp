#include "tools/render/screen_count.h"

#include "tools/render/screen_decoding.h"

namespace vyne::tools {

namespace {

class DiscardedScreens : public ScreenSink {
public:
    void takeScreen(const GraphicsPage&) override {}
};

}  // namespace

std::uint64_t countScreens(RecordReader& reader, float format, ProgressLine& progress) {
    DiscardedScreens sink;
    return decodeScreens(reader, format, sink, progress);
}

}  // namespace vyne::tools
