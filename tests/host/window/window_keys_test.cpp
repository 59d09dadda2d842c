/*
 * Checks, as plain function calls with no window or event queue, how SDL key presses and typed
 * text become the keys of a PC keyboard. A press with its modifiers gives a viewer key, a break, a
 * full-screen toggle or nothing; plain characters come in as UTF-8 text instead and go through
 * keysOfText. Between the two lies right Alt, whose press may be an Alt code or the start of an
 * AltGr character, so mayBeAltGr judges the modifiers and isTheKeysOwnText the text. The tests
 * share no changing state and can run in any order.
 */
#include "host/window/window_keys.h"

#include <gtest/gtest.h>

namespace vyne::host {
namespace {

// One press and what it must give. The name ends up in the test's name, so it must be unique
// within the table and hold only letters, digits and underscores.
struct PressCase {
    const char* name;
    SDL_Keycode key;
    std::uint16_t modifiers;
    PressOutcome expected;
};

PressOutcome viewer(Key key) { return {PressKind::ViewerKey, key}; }
PressOutcome extended(std::uint8_t scanCode) { return viewer(Key::extended(scanCode)); }
PressOutcome character(std::uint8_t code) { return viewer(Key::character(code)); }

// A value-initialised outcome stands for a press that gives nothing, so these cases rest on the
// defaults of PressOutcome's members.
const PressOutcome kNothing{};

// The PC's codes, from its keyboard's scan code table.
const PressCase kPressCases[] = {
    {"Return", SDLK_RETURN, KMOD_NONE, character(13)},
    {"KeypadEnter", SDLK_KP_ENTER, KMOD_NONE, character(13)},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, character(8)},
    {"Escape", SDLK_ESCAPE, KMOD_NONE, character(27)},
    {"CtrlC", SDLK_c, KMOD_LCTRL, character(3)},
    {"CtrlA", SDLK_a, KMOD_RCTRL, character(1)},
    {"Up", SDLK_UP, KMOD_NONE, extended(0x48)},
    {"Down", SDLK_DOWN, KMOD_NONE, extended(0x50)},
    {"Left", SDLK_LEFT, KMOD_NONE, extended(0x4B)},
    {"Right", SDLK_RIGHT, KMOD_NONE, extended(0x4D)},
    {"Home", SDLK_HOME, KMOD_NONE, extended(0x47)},
    {"End", SDLK_END, KMOD_NONE, extended(0x4F)},
    {"PageUp", SDLK_PAGEUP, KMOD_NONE, extended(0x49)},
    {"PageDown", SDLK_PAGEDOWN, KMOD_NONE, extended(0x51)},
    {"Insert", SDLK_INSERT, KMOD_NONE, extended(0x52)},
    {"Delete", SDLK_DELETE, KMOD_NONE, extended(0x53)},
    {"F1", SDLK_F1, KMOD_NONE, extended(0x3B)},
    {"F5", SDLK_F5, KMOD_NONE, extended(0x3F)},
    {"F10", SDLK_F10, KMOD_NONE, extended(0x44)},
    {"F12", SDLK_F12, KMOD_NONE, extended(0x86)},
    {"CtrlLeft", SDLK_LEFT, KMOD_LCTRL, extended(0x73)},
    {"CtrlRight", SDLK_RIGHT, KMOD_RCTRL, extended(0x74)},
    {"CtrlHome", SDLK_HOME, KMOD_LCTRL, extended(0x77)},
    {"CtrlEnd", SDLK_END, KMOD_LCTRL, extended(0x75)},
    {"AltA", SDLK_a, KMOD_LALT, extended(0x1E)},
    {"AltM", SDLK_m, KMOD_LALT, extended(0x32)},
    {"AltZ", SDLK_z, KMOD_RALT, extended(0x2C)},
    {"Alt1", SDLK_1, KMOD_LALT, extended(0x78)},
    {"Alt0", SDLK_0, KMOD_LALT, extended(0x81)},
    {"AltEquals", SDLK_EQUALS, KMOD_LALT, extended(0x83)},
    {"CtrlBreak", SDLK_PAUSE, KMOD_LCTRL, {PressKind::Break, {}}},
    {"PauseAloneIsNothing", SDLK_PAUSE, KMOD_NONE, kNothing},
    {"AltEnterIsTheWindows", SDLK_RETURN, KMOD_LALT, {PressKind::ToggleFullScreen, {}}},
    {"F11IsTheWindows", SDLK_F11, KMOD_NONE, {PressKind::ToggleFullScreen, {}}},
    // Characters come as text, so their key presses are nothing.
    {"LetterComesAsText", SDLK_a, KMOD_NONE, kNothing},
    {"ShiftedLetterComesAsText", SDLK_a, KMOD_LSHIFT, kNothing},
    {"CtrlUpHasNoCode", SDLK_UP, KMOD_LCTRL, kNothing},
    {"CtrlAltLetterHasNoCode", SDLK_a, KMOD_LCTRL | KMOD_LALT, kNothing},
    // AltGr's characters come as text: "@" on AltGr+Q, "{" on AltGr+7 of a
    // German layout.
    {"AltGrLetterComesAsText", SDLK_q, KMOD_MODE, kNothing},
    {"AltGrWithRightAltComesAsText", SDLK_q, KMOD_RALT | KMOD_MODE, kNothing},
    {"AltGrDigitComesAsText", SDLK_7, KMOD_MODE, kNothing},
};

class PressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressTest, GivesThePcKey) {
    EXPECT_EQ(outcomeOfPress(GetParam().key, GetParam().modifiers), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, PressTest, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key and the UTF-8 text that came with it. The text is the key's own when it is the single
// character the key types, in either case for a letter.
struct OwnTextCase {
    const char* name;
    SDL_Keycode key;
    const char* text;
    bool own;
};

const OwnTextCase kOwnTextCases[] = {
    {"Letter", SDLK_q, "q", true},          {"ShiftedLetter", SDLK_q, "Q", true},
    {"Digit", SDLK_7, "7", true},           {"Equals", SDLK_EQUALS, "=", true},
    {"AltGrAt", SDLK_q, "@", false},        {"AltGrBrace", SDLK_7, "{", false},
    {"AnotherLetter", SDLK_e, "r", false},  {"NonAsciiCharacter", SDLK_e, "\xe2\x82\xac", false},
    {"TwoCharacters", SDLK_q, "qq", false},
};

class OwnTextTest : public ::testing::TestWithParam<OwnTextCase> {};

TEST_P(OwnTextTest, TellsAltFromAltGr) {
    EXPECT_EQ(isTheKeysOwnText(GetParam().key, GetParam().text), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(Texts, OwnTextTest, ::testing::ValuesIn(kOwnTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The modifiers are a bit mask. Shift beside right Alt leaves AltGr possible, but left Alt or Ctrl
// beside it rules AltGr out, as does left Alt alone.
TEST(AltGrTest, OnlyRightAltAloneMayBeAltGr) {
    EXPECT_TRUE(mayBeAltGr(KMOD_RALT));
    EXPECT_TRUE(mayBeAltGr(KMOD_RALT | KMOD_LSHIFT));
    EXPECT_FALSE(mayBeAltGr(KMOD_LALT));
    EXPECT_FALSE(mayBeAltGr(KMOD_RALT | KMOD_LALT));
    EXPECT_FALSE(mayBeAltGr(KMOD_RALT | KMOD_LCTRL));
}

TEST(TextKeysTest, EachCharacterIsItsCodePage437CodeOrRefused) {
    // "a", e acute (130), sharp s (225), the euro sign (no code), the box
    // corner U+2554 (201).
    const std::vector<std::optional<Key>> keys =
        keysOfText("a\xc3\xa9\xc3\x9f\xe2\x82\xac\xe2\x95\x94");
    // Eleven bytes of 1, 2, 2, 3 and 3 make five entries. The check is an ASSERT because the lines
    // below index the vector.
    ASSERT_EQ(keys.size(), 5U);
    EXPECT_EQ(keys[0], Key::character('a'));
    EXPECT_EQ(keys[1], Key::character(130));
    EXPECT_EQ(keys[2], Key::character(225));
    // A refused character keeps its place as an empty entry, so the box corner after it is still
    // at index 4.
    EXPECT_EQ(keys[3], std::nullopt);
    EXPECT_EQ(keys[4], Key::character(201));
}

TEST(TextKeysTest, CharactersBeyondTheBasicPlaneAreRefused) {
    // U+1F600, four bytes, then "!".
    const std::vector<std::optional<Key>> keys = keysOfText("\xf0\x9f\x98\x80!");
    // The four bytes make one refusal, not one for each byte or for each half of a surrogate pair.
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[0], std::nullopt);
    EXPECT_EQ(keys[1], Key::character('!'));
}

}  // namespace
}  // namespace vyne::host
