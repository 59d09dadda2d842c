#include "viewer/screen_pause.h"

#include "services/console.h"
#include "services/file_service.h"

namespace vyne {

namespace {
constexpr std::string_view kScreenLabel = "Screen: ";
}  // namespace

PauseOutcome ScreenPause(Console& console, FileService& files, ViewState& state) {
    console.moveCursor(ScreenModel::kPromptRow, 1);
    console.printText(Text{kScreenLabel});
    console.printNumber(static_cast<double>(state.screenNumber));
    const Key key = console.waitForKey();
    if (key.is(kEscape)) {
        files.closeFile(kPictureFile);
        return PauseOutcome::Abandon;
    }
    state.nextScreen();
    return PauseOutcome::GoOn;
}

}  // namespace vyne
