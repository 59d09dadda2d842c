#include "viewer/screen_pause.h"

#include "services/call_sites.h"
#include "services/console.h"

namespace vyne {

namespace {
constexpr std::string_view kScreenLabel = "Screen: ";
}  // namespace

PauseOutcome ScreenPause(Console& console, ViewState& state) {
    console.moveCursor(ScreenModel::kPromptRow, 1, call_site::kScreenPauseCursor);
    console.printText(Text{kScreenLabel});
    console.printNumber(static_cast<double>(state.screenNumber));
    const Key key = console.waitForKey();
    if (key.is(kEscape)) {
        return PauseOutcome::Abandon;
    }
    state.nextScreen();
    return PauseOutcome::GoOn;
}

}  // namespace vyne
