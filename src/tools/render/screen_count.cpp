#include "tools/render/screen_count.h"

#include "fax/fax_decoder.h"
#include "tools/render/reporting_stream.h"

namespace vyne::tools {

namespace {

// Goes on at every full screen, as decodeScreens does, telling the count.
class ScreenTally {
public:
    explicit ScreenTally(ProgressLine& progress) : progress_(progress) {}

    PauseOutcome screenFull(const fax::DecodePosition& position) {
        progress_.screensDone(static_cast<std::uint64_t>(position.screenNumber));
        return PauseOutcome::GoOn;
    }

private:
    ProgressLine& progress_;
};

}  // namespace

std::uint64_t countScreens(RecordReader& reader, ProgressLine& progress) {
    ReportingStream stream(reader, progress);
    ScreenTally screens(progress);
    fax::DecodePosition position;
    fax::followFaxScreens(stream, position, screens);
    const auto count = static_cast<std::uint64_t>(position.screenNumber);
    progress.screensDone(count);
    return count;
}

}  // namespace vyne::tools
