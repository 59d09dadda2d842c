#include "viewer/fax_stream_decoder.h"

#include "fax/fax_decoder.h"
#include "services/call_sites.h"
#include "services/console.h"
#include "services/file_service.h"
#include "viewer/screen_pause.h"

namespace vyne {

namespace {

class ConsoleSurface {
public:
    explicit ConsoleSurface(Console& console) : console_(console) {}

    GraphicsPage& page() { return console_.page(); }
    // The decoder moves on to the next screen itself.
    PauseOutcome screenFull(const fax::DecodePosition& position) {
        return holdScreen(console_, position.screenNumber);
    }
    void clearPage() { console_.clearScreen(); }

private:
    Console& console_;
};

const CallSite& siteOf(fax::ReadPlace place) {
    switch (place) {
        case fax::ReadPlace::Selector:
            return call_site::kDecoderSelectorRead;
        case fax::ReadPlace::Parameter:
            return call_site::kDecoderParameterRead;
        case fax::ReadPlace::Character:
            break;
    }
    return call_site::kDecoderCharacterRead;
}

// The open file's stream, given the place of each of the decoder's calls.
template <class Stream>
class PlacedStream {
public:
    explicit PlacedStream(Stream& stream) : stream_(stream) {}

    std::uint8_t read(fax::ReadPlace place) { return stream_.read(siteOf(place)); }
    bool atEnd() { return stream_.atEnd(call_site::kDecoderEndTest); }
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
    ConsoleSurface surface(console);
    const fax::Thinning thinning = fax::thinningOf(state.format);
    return files.withStream(kPictureFile, call_site::kPictureStream, [&](auto& stream) {
        PlacedStream placed(stream);
        return fax::decodeFaxStream(placed, state, surface, thinning);
    });
}

}  // namespace vyne
