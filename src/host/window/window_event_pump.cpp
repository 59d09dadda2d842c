/*
 * Turns SDL's events into keys, breaks and redraws. Both ways of taking events share one loop,
 * which feeds SDL's queue through handle and then ticks the display; waiting handles a single
 * event and leaves the tick to the next take. A right Alt press is held in pendingAlt_ until what
 * follows shows whether it was Alt or AltGr, so state carries over from one event to the next.
 */
#include "host/window/window_event_pump.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "host/window/window_display.h"
#include "host/window/window_keys.h"
#include "host/window/window_session.h"

namespace vyne::host {

WindowEventPump::WindowEventPump(WindowDisplay& display, KeyQueue& keys)
    : display_(display), keys_(keys) {
    SDL_StartTextInput();
}

// Events are taken in their order up to the first that gives a key, so
// that a close that follows typed keys comes after them.
void WindowEventPump::takeWaiting() { take(KeysStop::Yes); }

// While a picture is drawn nobody takes the keys: a close behind them ends
// the program all the same.
void WindowEventPump::takeAllWaiting() { take(KeysStop::No); }

// The key queue is checked before SDL is polled, so events not yet taken stay in SDL for the next
// call. A WindowClosed from handle leaves at once, without the tick.
void WindowEventPump::take(KeysStop keysStop) {
    SDL_Event event;
    while (!(keysStop == KeysStop::Yes && keys_.hasKey()) && SDL_PollEvent(&event) != 0) {
        handle(event);
    }
    // No text came after it: it was Alt.
    takeAltCode();
    display_.tick(display_.now());
}

void WindowEventPump::waitForEvent() {
    int timeoutMs = -1;
    if (const auto due = display_.nextTick()) {
        // Rounded up, or a wait with 0.4 ms left would become 0 and end before the tick is due. A
        // time already past is clamped to 0, since below 0 stands for a wait without limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - display_.now());
        timeoutMs = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
    }
    SDL_Event event;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got != 0) {
        handle(event);
    }
}

void WindowEventPump::takeAltCode() {
    if (pendingAlt_) {
        keys_.push(pendingAlt_->key);
        pendingAlt_.reset();
    }
}

void WindowEventPump::handle(const SDL_Event& event) {
    // With right Alt and Q held back, the text "q" gives the Alt key and is used up here, while
    // "@" discards the Alt key and goes on to the switch as a character. Another kind of event
    // releases the Alt key first, which keeps the keys in the order pressed.
    if (pendingAlt_ && event.type == SDL_TEXTINPUT) {
        const AltCode alt = *pendingAlt_;
        pendingAlt_.reset();
        if (isTheKeysOwnText(alt.pressed, event.text.text)) {
            keys_.push(alt.key);
            return;
        }
    }
    takeAltCode();
    switch (event.type) {
        case SDL_QUIT:
            throw WindowClosed();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                throw WindowClosed();
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                display_.markAllStale();
            }
            break;
        case SDL_KEYDOWN: {
            const PressOutcome outcome = outcomeOfPress(event.key.keysym.sym, event.key.keysym.mod);
            const bool altCode =
                outcome.kind == PressKind::ViewerKey && (event.key.keysym.mod & KMOD_ALT) != 0;
            if (altCode && mayBeAltGr(event.key.keysym.mod)) {
                pendingAlt_ = AltCode{outcome.key, event.key.keysym.sym};
                dropText_ = false;
                break;
            }
            // Assigned on every press that is not held back, so that a flag left by an Alt press
            // that gave no text cannot swallow a later key's character.
            dropText_ = altCode;
            switch (outcome.kind) {
                case PressKind::ViewerKey:
                    keys_.push(outcome.key);
                    break;
                case PressKind::Break:
                    keys_.raiseBreak();
                    break;
                case PressKind::ToggleFullScreen:
                    display_.toggleFullScreen();
                    break;
                case PressKind::Nothing:
                    break;
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (dropText_) {
                dropText_ = false;
                break;
            }
            for (const std::optional<Key>& key : keysOfText(event.text.text)) {
                if (key) {
                    keys_.push(*key);
                } else {
                    display_.beep();
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace vyne::host
