#pragma once

#include <SDL_keycode.h>

#include <deque>
#include <optional>
#include <stdexcept>

#include "services/keyboard.h"

union SDL_Event;

namespace vyne::host {

class WindowDisplay;

// The window was closed: the program ends at once.
class WindowClosed : public std::runtime_error {
public:
    WindowClosed() : std::runtime_error("the window was closed") {}
};

// The viewer's keys from the window's events. Waiting sleeps in SDL until an
// event comes, the cursor is due to blink or a beep has been played. Closing the window throws
// WindowClosed from poll and wait.
class WindowKeyboard : public Keyboard {
public:
    explicit WindowKeyboard(WindowDisplay& display);

    Key poll() override;
    Key wait() override;
    bool takeBreak() override;

private:
    void handle(const SDL_Event& event);
    Key takeKey();
    void takeAltCode();

    WindowDisplay& display_;
    std::deque<Key> keys_;
    bool break_ = false;
    // Alt with a key was taken as an Alt code: the text the same key gives
    // is not a character.
    bool dropText_ = false;
    // Right Alt with a key that has an Alt code, waiting for the text the
    // same press gives: another character than the key's own means AltGr,
    // and the character is the key.
    struct AltCode {
        Key key;
        SDL_Keycode pressed;
    };
    std::optional<AltCode> pendingAlt_;
};

}  // namespace vyne::host
