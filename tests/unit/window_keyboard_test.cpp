#include "host/window/window_keyboard.h"

#include <gtest/gtest.h>

#include "host/window/beep_tone.h"
#include "model/scan_codes.h"
#include "support/offscreen_window.h"

namespace vyne::host {
namespace {

using testing::OffscreenWindow;
using testing::pushClose;
using testing::pushKeyDown;
using testing::pushText;

class WindowKeyboardTest : public ::testing::Test {
protected:
    OffscreenWindow window{{640, 400}};
    Keyboard& keyboard = window.session().keyboard();
};

TEST_F(WindowKeyboardTest, TextAndKeyPressesBecomeKeysInOrder) {
    pushText("y\xc3\xa9");
    pushKeyDown(SDLK_UP);
    pushKeyDown(SDLK_c, KMOD_LCTRL);
    pushKeyDown(SDLK_RETURN);

    EXPECT_EQ(keyboard.wait(), Key::character('y'));
    EXPECT_EQ(keyboard.wait(), Key::character(130));
    EXPECT_EQ(keyboard.poll(), Key::extended(scan::kUp));
    EXPECT_EQ(keyboard.poll(), Key::character(3));
    EXPECT_EQ(keyboard.poll(), Key::character(13));
    EXPECT_TRUE(keyboard.poll().none());
}

TEST_F(WindowKeyboardTest, AltWithALetterIsItsCodeAndNotAlsoTheLetter) {
    // The desktop sends the letter as text too, after the key press.
    pushKeyDown(SDLK_x, KMOD_LALT);
    pushText("x");
    pushText("q");

    EXPECT_EQ(keyboard.poll(), Key::extended(0x2D));
    EXPECT_EQ(keyboard.poll(), Key::character('q'));
    EXPECT_TRUE(keyboard.poll().none());
}

TEST_F(WindowKeyboardTest, ACharacterWithoutACodeIsRefusedWithTheBeep) {
    const WindowBeep& beep = window.display().beeper();
    ASSERT_TRUE(beep.audible());
    EXPECT_EQ(beep.queuedBytes(), 0U);

    pushText("\xe2\x82\xac");  // the euro sign
    EXPECT_TRUE(keyboard.poll().none());

    // The beep is queued and the poll did not wait for it to sound: at most
    // the whole tone, two eighths of a second of 16-bit samples, waits.
    EXPECT_GT(beep.queuedBytes(), 0U);
    EXPECT_LE(beep.queuedBytes(), 2U * 48000 / 4);
}

TEST_F(WindowKeyboardTest, CtrlBreakRaisesTheBreakFlagAndWakesTheWait) {
    pushKeyDown(SDLK_PAUSE, KMOD_RCTRL);
    EXPECT_TRUE(keyboard.wait().none());
    EXPECT_TRUE(keyboard.takeBreak());
    EXPECT_FALSE(keyboard.takeBreak());
}

TEST_F(WindowKeyboardTest, FullScreenKeysBelongToTheWindow) {
    const auto fullScreen = [&] {
        return (SDL_GetWindowFlags(window.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    };
    pushKeyDown(SDLK_F11);
    EXPECT_TRUE(keyboard.poll().none());
    EXPECT_TRUE(fullScreen());

    pushKeyDown(SDLK_RETURN, KMOD_LALT);
    pushText("z");
    EXPECT_EQ(keyboard.wait(), Key::character('z'));
    EXPECT_FALSE(fullScreen());
    EXPECT_TRUE(keyboard.poll().none());
}

TEST_F(WindowKeyboardTest, ClosingTheWindowEndsTheWait) {
    pushClose();
    EXPECT_THROW(keyboard.wait(), WindowClosed);
}

}  // namespace
}  // namespace vyne::host
