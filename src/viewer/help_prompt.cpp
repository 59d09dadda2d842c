#include "viewer/help_prompt.h"

#include "services/call_sites.h"
#include "services/console.h"

namespace vyne {

namespace {
constexpr std::string_view kHelpText = "Type <Esc> to exit, or <Return> to continue...";
}  // namespace

HelpOutcome HelpPrompt(Console& console) {
    console.moveCursor(ScreenModel::kPromptRow, 1, call_site::kHelpPromptCursor);
    console.printText(Text{kHelpText});
    if (console.waitForKey().is(kEscape)) {
        return HelpOutcome::Exit;
    }
    console.clearScreen();
    return HelpOutcome::GoOn;
}

}  // namespace vyne
