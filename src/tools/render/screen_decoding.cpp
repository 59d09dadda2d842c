#include "tools/render/screen_decoding.h"

#include "fax/fax_decoder.h"

namespace vyne::tools {

namespace {

// The reader, reporting the bytes read as the decoder takes them.
class ReportingStream {
public:
    ReportingStream(RecordReader& reader, ProgressLine& progress)
        : reader_(reader), progress_(progress) {}

    std::uint8_t read() { return reader_.read(); }
    bool atEnd() {
        const bool end = reader_.atEnd();
        progress_.bytesRead(reader_.bytesRead(), reader_.sizeHint());
        return end;
    }
    const std::uint8_t* buffered() const { return reader_.buffered(); }
    std::size_t bufferedCount() const { return reader_.bufferedCount(); }
    void consume(std::size_t count) { reader_.consume(count); }

private:
    RecordReader& reader_;
    ProgressLine& progress_;
};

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
