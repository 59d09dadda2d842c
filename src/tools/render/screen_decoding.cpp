#include "tools/render/screen_decoding.h"

#include "fax/fax_decoder.h"
#include "tools/render/reporting_stream.h"

namespace vyne::tools {

namespace {

// Goes on at every full screen, as the screen pause does when the user
// presses a key other than Esc.
class SinkSurface {
public:
    SinkSurface(ScreenSink& sink, ProgressLine& progress) : sink_(sink), progress_(progress) {}

    GraphicsPage& page() { return page_; }
    PauseOutcome screenFull(const fax::DecodePosition& position) {
        sink_.takeScreen(page_);
        progress_.screensDone(static_cast<std::uint64_t>(position.screenNumber));
        return PauseOutcome::GoOn;
    }
    void clearPage() { page_.clear(); }

private:
    ScreenSink& sink_;
    ProgressLine& progress_;
    GraphicsPage page_;
};

}  // namespace

std::uint64_t decodeScreens(RecordReader& reader, float format, ScreenSink& sink,
                            ProgressLine& progress) {
    ReportingStream stream(reader, progress);
    SinkSurface surface(sink, progress);
    fax::DecodePosition position;
    fax::decodeFaxStream(stream, position, surface, fax::thinningOf(format));
    sink.takeScreen(surface.page());
    const auto screens = static_cast<std::uint64_t>(position.screenNumber);
    progress.screensDone(screens);
    return screens;
}

}  // namespace vyne::tools
