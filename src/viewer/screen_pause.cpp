#include "viewer/screen_pause.h"

#include "services/call_sites.h"
#include "services/console.h"

namespace vyne {

namespace {
constexpr std::string_view kScreenLabel = "Screen: ";
}  // namespace

PauseOutcome holdScreen(Console& console, std::int64_t screenNumber) {
    console.moveCursor(ScreenModel::kPromptRow, 1, call_site::kScreenPauseCursor);
    console.printText(Text{kScreenLabel});
    console.printNumber(static_cast<double>(screenNumber));
    const Key key = console.waitForKey();
    return key.is(kEscape) ? PauseOutcome::Abandon : PauseOutcome::GoOn;
}

PauseOutcome ScreenPause(Console& console, ViewState& state) {
    const PauseOutcome outcome = holdScreen(console, state.screenNumber);
    if (outcome == PauseOutcome::GoOn) {
        state.nextScreen();
    }
    return outcome;
}

}  // namespace vyne
