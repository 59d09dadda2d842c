#include "viewer/fax_stream_decoder.h"

#include "fax/fax_decoder.h"
#include "services/console.h"
#include "services/file_service.h"
#include "viewer/screen_pause.h"

namespace vyne {

namespace {

class ConsoleSurface {
public:
    ConsoleSurface(Console& console, FileService& files) : console_(console), files_(files) {}

    GraphicsPage& page() { return console_.page(); }
    PauseOutcome screenFull(ViewState& state) { return ScreenPause(console_, files_, state); }
    void clearPage() { console_.clearScreen(); }

private:
    Console& console_;
    FileService& files_;
};

const CallSite& siteOf(fax::ReadPlace place) {
    switch (place) {
        case fax::ReadPlace::Selector:
            return picture::kSelectorRead;
        case fax::ReadPlace::Parameter:
            return picture::kParameterRead;
        case fax::ReadPlace::Character:
            break;
    }
    return picture::kCharacterRead;
}

// The open file's stream, told the place of each of the decoder's calls.
template <class Stream>
class PlacedStream {
public:
    explicit PlacedStream(Stream& stream) : stream_(stream) {}

    std::uint8_t read(fax::ReadPlace place) {
        stream_.callFrom(siteOf(place));
        return stream_.read();
    }
    bool atEnd() {
        stream_.callFrom(picture::kEndTest);
        return stream_.atEnd();
    }
    const std::uint8_t* buffered() const requires requires(const Stream& s) { s.buffered(); }
    { return stream_.buffered(); }
    std::size_t bufferedCount() const requires requires(const Stream& s) { s.bufferedCount(); }
    { return stream_.bufferedCount(); }
    void consume(std::size_t count) requires requires(Stream& s) { s.consume(count); }
    { stream_.consume(count); }

private:
    Stream& stream_;
};

}  // namespace

DecodeOutcome FaxStreamDecoder(Console& console, FileService& files, ViewState& state) {
    ConsoleSurface surface(console, files);
    state.screenNumber = 1;
    const fax::Thinning thinning = fax::thinningOf(state.format);
    return files.withStream(kPictureFile, [&](auto& stream) {
        PlacedStream placed(stream);
        return fax::decodeFaxStream(placed, state, surface, thinning);
    });
}

}  // namespace vyne
