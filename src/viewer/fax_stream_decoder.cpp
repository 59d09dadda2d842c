#include "viewer/fax_stream_decoder.h"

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

}  // namespace

DecodeOutcome FaxStreamDecoder(Console& console, FileService& files, ViewState& state) {
    ConsoleSurface surface(console, files);
    return files.withStream(kPictureFile,
                            [&](auto& stream) { return decodeFaxStream(stream, state, surface); });
}

}  // namespace vyne
