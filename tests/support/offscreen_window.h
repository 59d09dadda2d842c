#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/window/window_display.h"
#include "host/window/window_session.h"

namespace vyne::testing {

// A window of the given size under SDL's offscreen video and dummy audio
// drivers, its pixels read back as 0xRRGGBB; its session reads the clock
// given, or the steady clock.
class OffscreenWindow {
public:
    explicit OffscreenWindow(PixelSize size, host::SessionClock clock = {})
        : session_(host::WindowSession::open({"offscreen", "dummy", size, std::move(clock)})) {}

    host::WindowSession& session() { return *session_; }
    host::WindowDisplay& display() { return session_->windowDisplay(); }
    SDL_Window* window() { return display().window(); }

    PixelSize size() {
        const SDL_Surface* surface = SDL_GetWindowSurface(window());
        return {surface->w, surface->h};
    }

    std::vector<std::uint32_t> pixels() {
        SDL_Surface* surface = SDL_GetWindowSurface(window());
        std::vector<std::uint32_t> rgb;
        rgb.reserve(static_cast<std::size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const auto* at = static_cast<const std::uint8_t*>(surface->pixels) +
                                 y * surface->pitch + x * surface->format->BytesPerPixel;
                std::uint32_t value = 0;
                std::memcpy(&value, at, surface->format->BytesPerPixel);
                std::uint8_t r = 0;
                std::uint8_t g = 0;
                std::uint8_t b = 0;
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                rgb.push_back(static_cast<std::uint32_t>(r) << 16 | g << 8 | b);
            }
        }
        return rgb;
    }

    // The title the window shows now.
    std::string title() { return SDL_GetWindowTitle(window()); }

private:
    std::unique_ptr<host::WindowSession> session_;
};

// Events as the desktop would send them into SDL's queue.
inline void pushKeyDown(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

inline void pushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

// Typing text as the desktop sends it: each character as its own text event.
inline void pushTyped(const std::string& ascii) {
    for (const char c : ascii) {
        if (c == '\r') {
            pushKeyDown(SDLK_RETURN);
        } else {
            const char one[2] = {c, '\0'};
            pushText(one);
        }
    }
}

inline void pushClose() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace vyne::testing
