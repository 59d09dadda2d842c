#pragma once

#include <SDL_keycode.h>

#include <optional>

#include "host/event_pump.h"
#include "host/key_queue.h"

union SDL_Event;

namespace vyne::host {

class WindowDisplay;

// The window session's events, from SDL: keys and text become the viewer's
// keys, Ctrl-Break the break; uncovering or resizing the window, full
// screen, a refused character's beep and the time go to the display.
// Waiting sleeps in SDL until an event comes or the display has something
// due (the cursor's blink, the end of a beep). Closing the window throws
// WindowClosed.
class WindowEventPump final : public EventPump {
public:
    WindowEventPump(WindowDisplay& display, KeyQueue& keys);

    void takeWaiting() override;
    void takeAllWaiting() override;
    void waitForEvent() override;

private:
    enum class KeysStop { Yes, No };
    void take(KeysStop keysStop);
    void handle(const SDL_Event& event);
    void takeAltCode();

    WindowDisplay& display_;
    KeyQueue& keys_;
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
