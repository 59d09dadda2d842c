#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host/window/window_session.h"
#include "model/beep_tone.h"
#include "support/offscreen_window.h"

namespace vyne::host {
namespace {

using testing::OffscreenWindow;
using testing::pushClose;
using testing::pushKeyDown;
using testing::pushText;

// Whether SDL's audio thread for a playback device is running: the device
// is open.
bool audioThreadRunning() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.starts_with("SDLAudioP")) {
            return true;
        }
    }
    return false;
}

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
    EXPECT_EQ(keyboard.poll(), Key::extended(0x48));  // Up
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

TEST_F(WindowKeyboardTest, AltGrGivesItsCharacterAndNotAnAltCode) {
    // AltGr+Q of a German layout, reported as the mode key or as right Alt,
    // gives "@"; right Alt with the key's own letter is Alt-Q, and with no
    // text after it Alt-X.
    pushKeyDown(SDLK_q, KMOD_MODE);
    pushText("@");
    pushKeyDown(SDLK_q, KMOD_RALT);
    pushText("@");
    pushKeyDown(SDLK_q, KMOD_RALT);
    pushText("q");
    pushKeyDown(SDLK_x, KMOD_RALT);
    pushKeyDown(SDLK_UP);

    EXPECT_EQ(keyboard.wait(), Key::character('@'));
    EXPECT_EQ(keyboard.poll(), Key::character('@'));
    EXPECT_EQ(keyboard.poll(), Key::extended(0x10));
    EXPECT_EQ(keyboard.poll(), Key::extended(0x2D));
    EXPECT_EQ(keyboard.poll(), Key::extended(0x48));  // Up
    EXPECT_TRUE(keyboard.poll().none());
}

TEST_F(WindowKeyboardTest, ACharacterWithoutACodeIsRefusedWithTheBeep) {
    WindowBeep& beep = window.display().beeper();
    EXPECT_FALSE(beep.sounding());

    pushText("\xe2\x82\xac");  // the euro sign
    EXPECT_TRUE(keyboard.poll().none());

    // The beep is queued and the poll did not wait for it to sound: at most
    // the whole tone, two eighths of a second of 16-bit samples, waits.
    ASSERT_TRUE(beep.sounding());
    EXPECT_GT(beep.queuedBytes(), 0U);
    EXPECT_LE(beep.queuedBytes(), 2U * 48000 / 4);

    // Waiting for a key, the keyboard wakes at the beep's end and the audio
    // device is let go of once it is played.
    const auto deadline = beep.deadline();
    ASSERT_TRUE(deadline.has_value());
    EXPECT_GE(*deadline - WindowBeep::Clock::now(), std::chrono::milliseconds(250));
    pushText("k");
    EXPECT_EQ(keyboard.wait(), Key::character('k'));
    EXPECT_TRUE(beep.sounding()) << "a key that comes first does not cut the beep short";
    for (int tries = 0; tries < 100 && beep.sounding(); ++tries) {
        beep.settle(WindowBeep::Clock::now() + std::chrono::seconds(1));
        SDL_Delay(10);
    }
    EXPECT_FALSE(beep.sounding());
}

// A refused character while the beep sounds starts it again: however many
// come in a row, at most one tone of two eighths of a second of 16-bit
// samples at 48 kHz waits to be played.
TEST_F(WindowKeyboardTest, RefusedCharactersInARowLeaveAtMostOneToneQueued) {
    WindowBeep& beep = window.display().beeper();
    pushText("\xe2\x82\xac\xe2\x82\xac");  // two euro signs in one text
    pushText("\xe2\x82\xac");              // and one more after them
    EXPECT_TRUE(keyboard.poll().none());

    ASSERT_TRUE(beep.sounding());
    EXPECT_GT(beep.queuedBytes(), 0U);
    EXPECT_LE(beep.queuedBytes(), 48000U / 4 * 2);
}

// With no cursor to blink, as at a screen pause, the wait still wakes when
// the beep has been played and lets go of the audio device before the next
// key comes.
TEST_F(WindowKeyboardTest, WaitingWithoutACursorLetsGoOfTheAudioDeviceAfterTheBeep) {
    ASSERT_FALSE(window.display().nextBlink().has_value());
    pushText("\xe2\x82\xac");  // the euro sign: refused with the beep
    EXPECT_TRUE(keyboard.poll().none());
    const auto deadline = window.display().beeper().deadline();
    ASSERT_TRUE(deadline.has_value());
    // The thread names itself once it runs.
    for (int tries = 0; tries < 200 && !audioThreadRunning(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(audioThreadRunning());

    bool openLong = true;
    std::thread typist([&] {
        std::this_thread::sleep_until(*deadline + std::chrono::seconds(1));
        openLong = audioThreadRunning();
        pushText("k");
    });
    EXPECT_EQ(keyboard.wait(), Key::character('k'));
    typist.join();
    EXPECT_FALSE(openLong) << "the audio device stayed open while waiting";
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
