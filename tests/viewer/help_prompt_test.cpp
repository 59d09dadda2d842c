#include "viewer/help_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "model/scan_codes.h"
#include "services/console.h"
#include "support/headless_host.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace vyne {
namespace {

using testing::rowWith;

const std::string kHelpRow = rowWith("Type <Esc> to exit, or <Return> to continue...");
const std::string kEarlierText = "left from before";

struct KeyCase {
    std::string name;
    KeyText key;  // empty: the break key
    HelpOutcome outcome;
    ScreenMode mode = ScreenMode::Text;
};

class HelpPromptKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    HelpPromptKeys() : console(display, keys) {}

    HeadlessDisplay display;
    ScriptedKeyboard keys;
    Console console;
};

TEST_P(HelpPromptKeys, EscExitsAndAnyOtherKeyClearsAndGoesOn) {
    const KeyCase& c = GetParam();
    if (c.mode == ScreenMode::Graphics) {
        console.setGraphicsMode();
    }
    console.moveCursor(3, 5, testing::kTestSite);
    console.printText(kEarlierText);
    if (c.key.empty()) {
        keys.pressBreak();
    } else {
        keys.press(c.key);
    }
    const HelpOutcome outcome = HelpPrompt(console);

    EXPECT_EQ(outcome, c.outcome);
    // What the user saw while the prompt waited.
    EXPECT_EQ(display.lastPresented().rowText(25), kHelpRow);
    EXPECT_EQ(console.screen().mode, c.mode);
    if (c.outcome == HelpOutcome::Exit) {
        // Nothing echoed, nothing cleared.
        EXPECT_EQ(console.screen().rowText(25), kHelpRow);
        EXPECT_EQ(console.screen().rowText(3), rowWith(kEarlierText, 5));
    } else {
        for (int row = 1; row <= ScreenModel::kRows; ++row) {
            EXPECT_EQ(console.screen().rowText(row), rowWith("")) << "row " << row;
        }
        EXPECT_EQ(console.screen().cursorRow, 1);
        EXPECT_EQ(console.screen().cursorColumn, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HelpPromptKeys,
    ::testing::Values(
        KeyCase{"Esc", textOf(kEscape), HelpOutcome::Exit},
        KeyCase{"EscInGraphics", textOf(kEscape), HelpOutcome::Exit, ScreenMode::Graphics},
        KeyCase{"Return", textOf(kReturn), HelpOutcome::GoOn},
        KeyCase{"Letter", "x", HelpOutcome::GoOn}, KeyCase{"Space", " ", HelpOutcome::GoOn},
        KeyCase{"FunctionKey", Key::extended(scan::kF1), HelpOutcome::GoOn},
        KeyCase{"Arrow", Key::extended(scan::kUp), HelpOutcome::GoOn},
        // Two characters, the second 27: not the Esc text.
        KeyCase{"ExtendedWithCode27", Key::extended(27), HelpOutcome::GoOn},
        KeyCase{"CtrlC", textOf(kCtrlC), HelpOutcome::GoOn},
        KeyCase{"CtrlBreak", Key{}, HelpOutcome::GoOn},
        KeyCase{"ReturnInGraphics", textOf(kReturn), HelpOutcome::GoOn, ScreenMode::Graphics}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(HelpPrompt, TakesOneKeyTypedAheadAndLeavesTheRest) {
    HeadlessDisplay display;
    ScriptedKeyboard keys;
    Console console(display, keys);
    keys.type("ab");

    EXPECT_EQ(HelpPrompt(console), HelpOutcome::GoOn);
    EXPECT_EQ(keys.keysLeft(), 1U);
    EXPECT_EQ(keys.poll(), "b");
}

TEST(HelpPrompt, EscTypedAheadExitsWithoutClearing) {
    HeadlessDisplay display;
    ScriptedKeyboard keys;
    Console console(display, keys);
    keys.press(textOf(kEscape)).type("x");

    EXPECT_EQ(HelpPrompt(console), HelpOutcome::Exit);
    EXPECT_EQ(console.screen().rowText(25), kHelpRow);
    EXPECT_EQ(keys.keysLeft(), 1U);
}

}  // namespace
}  // namespace vyne
