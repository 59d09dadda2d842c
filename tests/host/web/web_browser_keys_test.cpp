/*
 * Checks, case by case from one table, what outcomeOfBrowserKey makes of a key event in a browser:
 * codes of a PC key, a command for the page such as full screen, or nothing. Small helpers build
 * the events and the expected outcomes, and a parameterized test compares the two as whole values.
 * A new case needs only a new row in the table.
 */
#include <gtest/gtest.h>

#include "host/web/browser_keys.h"

namespace vyne::web {
namespace {

using Kind = BrowserKeyOutcome::Kind;

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
struct BrowserKeyCase {
    const char* name;
    BrowserKey key;
    BrowserKeyOutcome expected;
};

// The flags of BrowserKey are filled by position: after key and code come Ctrl, Alt, Shift and
// AltGr. The rows of the table that combine modifiers rely on the same order.
BrowserKey plain(const char* key, const char* code) { return {key, code}; }
BrowserKey ctrl(const char* key, const char* code) { return {key, code, true}; }
BrowserKey alt(const char* key, const char* code) { return {key, code, false, true}; }

// The key is optional: an empty one is still a Keys outcome, as for the euro sign, which types a
// character that has no code. That differs from kNothing, where no key was typed at all.
BrowserKeyOutcome keys(std::optional<Key> key) { return {Kind::Keys, {key}}; }
// For keys that have no character, such as arrows and function keys, and for letters and digits
// with Alt. The number can depend on the modifier: Left is 0x4B alone and 0x73 with Ctrl.
BrowserKeyOutcome extended(std::uint8_t scanCode) { return keys(Key::extended(scanCode)); }
// The code is in code page 437, so é is 130. With Ctrl a letter gives its place in the alphabet, C
// 3 and W 23; Ctrl-S is the exception, as it saves the picture.
BrowserKeyOutcome character(std::uint8_t code) { return keys(Key::character(code)); }
// The outcome as it is by default, expected for modifiers and dead keys and for combinations that
// have no code.
const BrowserKeyOutcome kNothing{};

// The PC's codes, from its keyboard's scan code table; the browser's names
// from its KeyboardEvent.key and .code values.
const BrowserKeyCase kBrowserKeyCases[] = {
    {"Enter", plain("Enter", "Enter"), character(13)},
    {"KeypadEnter", plain("Enter", "NumpadEnter"), character(13)},
    {"Backspace", plain("Backspace", "Backspace"), character(8)},
    {"Escape", plain("Escape", "Escape"), character(27)},
    {"Tab", plain("Tab", "Tab"), character(9)},
    {"Up", plain("ArrowUp", "ArrowUp"), extended(0x48)},
    {"Left", plain("ArrowLeft", "ArrowLeft"), extended(0x4B)},
    {"Home", plain("Home", "Home"), extended(0x47)},
    {"PageDown", plain("PageDown", "PageDown"), extended(0x51)},
    {"Insert", plain("Insert", "Insert"), extended(0x52)},
    {"Delete", plain("Delete", "Delete"), extended(0x53)},
    {"F1", plain("F1", "F1"), extended(0x3B)},
    {"F5", plain("F5", "F5"), extended(0x3F)},
    {"F12", plain("F12", "F12"), extended(0x86)},
    {"CtrlLeft", ctrl("ArrowLeft", "ArrowLeft"), extended(0x73)},
    {"CtrlEnd", ctrl("End", "End"), extended(0x75)},
    {"CtrlC", ctrl("c", "KeyC"), character(3)},
    {"CtrlShiftedC", {"C", "KeyC", true, false, true}, character(3)},
    {"CtrlW", ctrl("w", "KeyW"), character(23)},
    // A layout whose letters are not Latin: the key's place tells the letter.
    {"CtrlCyrillicEs", ctrl("\xd1\x81", "KeyC"), character(3)},
    {"AltA", alt("a", "KeyA"), extended(0x1E)},
    {"AltDigitOne", alt("1", "Digit1"), extended(0x78)},
    {"AltEquals", alt("=", "Equal"), extended(0x83)},
    // Option on a Mac types "å" on the key of A.
    {"AltAsAMacTypesIt", alt("\xc3\xa5", "KeyA"), extended(0x1E)},
    {"CtrlPauseIsTheBreak", ctrl("Pause", "Pause"), {Kind::Break, {}}},
    {"CtrlBreakCalledCancel", ctrl("Cancel", "Pause"), {Kind::Break, {}}},
    {"PauseAloneIsNothing", plain("Pause", "Pause"), kNothing},
    {"F11IsFullScreen", plain("F11", "F11"), {Kind::ToggleFullScreen, {}}},
    {"AltEnterIsFullScreen", alt("Enter", "Enter"), {Kind::ToggleFullScreen, {}}},
    {"CtrlSSavesThePicture", ctrl("s", "KeyS"), {Kind::SavePicture, {}}},
    {"Letter", plain("a", "KeyA"), character('a')},
    {"ShiftedLetter", {"A", "KeyA", false, false, true}, character('A')},
    {"Space", plain(" ", "Space"), character(' ')},
    {"EAcuteIsItsCodePage437Code", plain("\xc3\xa9", "KeyE"), character(130)},
    {"EuroSignHasNoCode", plain("\xe2\x82\xac", "KeyE"), keys(std::nullopt)},
    // AltGr, which some systems report with Ctrl and Alt, types "@" on Q of a
    // German layout: the character, not Ctrl or Alt with Q.
    {"AltGrTypesItsCharacter", {"@", "KeyQ", true, true, false, true}, character('@')},
    {"ModifierAloneIsNothing", plain("Shift", "ShiftLeft"), kNothing},
    {"DeadKeyIsNothing", plain("Dead", "BracketLeft"), kNothing},
    {"CtrlUpHasNoCode", ctrl("ArrowUp", "ArrowUp"), kNothing},
    {"CtrlAltLetterHasNoCode", {"a", "KeyA", true, true}, kNothing},
    {"CtrlDigitHasNoCode", ctrl("1", "Digit1"), kNothing},
};

class BrowserKeyTest : public ::testing::TestWithParam<BrowserKeyCase> {};

TEST_P(BrowserKeyTest, GivesThePcKey) {
    EXPECT_EQ(outcomeOfBrowserKey(GetParam().key), GetParam().expected);
}

// Names each test after its case, so a failure shows the key and not just an index.
INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeyTest, ::testing::ValuesIn(kBrowserKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne::web
