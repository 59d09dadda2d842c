#include "host/window/window_keyboard.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "host/window/window_display.h"
#include "host/window/window_keys.h"

namespace vyne::host {

WindowKeyboard::WindowKeyboard(WindowDisplay& display) : display_(display) { SDL_StartTextInput(); }

// Events are taken in their order up to the first that gives a key, so
// that a close that follows typed keys comes after them.
Key WindowKeyboard::poll() {
    SDL_Event event;
    while (keys_.empty() && SDL_PollEvent(&event) != 0) {
        handle(event);
    }
    // No text came after it: it was Alt.
    takeAltCode();
    display_.tick(WindowDisplay::Clock::now());
    return takeKey();
}

Key WindowKeyboard::wait() {
    for (;;) {
        Key key = poll();
        if (!key.none() || break_) {
            return key;
        }
        int timeoutMs = -1;
        if (const auto due = display_.nextTick()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*due - WindowDisplay::Clock::now());
            timeoutMs = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
        }
        SDL_Event event;
        const int got =
            timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
        if (got != 0) {
            handle(event);
        }
    }
}

bool WindowKeyboard::takeBreak() {
    const bool raised = break_;
    break_ = false;
    return raised;
}

Key WindowKeyboard::takeKey() {
    if (keys_.empty()) {
        return {};
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void WindowKeyboard::takeAltCode() {
    if (pendingAlt_) {
        keys_.push_back(pendingAlt_->key);
        pendingAlt_.reset();
    }
}

void WindowKeyboard::handle(const SDL_Event& event) {
    if (pendingAlt_ && event.type == SDL_TEXTINPUT) {
        const AltCode alt = *pendingAlt_;
        pendingAlt_.reset();
        if (isTheKeysOwnText(alt.pressed, event.text.text)) {
            keys_.push_back(alt.key);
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
                display_.redrawAll();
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
            dropText_ = altCode;
            switch (outcome.kind) {
                case PressKind::ViewerKey:
                    keys_.push_back(outcome.key);
                    break;
                case PressKind::Break:
                    break_ = true;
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
                    keys_.push_back(*key);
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
