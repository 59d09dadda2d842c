#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <vector>

namespace vyne::host {

// Sounds the beep through SDL audio without waiting for it to end; a beep
// while one sounds starts it again. Without an audio device it is silent.
class WindowBeep {
public:
    WindowBeep();
    ~WindowBeep();
    WindowBeep(const WindowBeep&) = delete;
    WindowBeep& operator=(const WindowBeep&) = delete;

    void sound();
    // Whether an audio device was opened.
    bool audible() const { return device_ != 0; }
    // The bytes still waiting to be played.
    unsigned queuedBytes() const;

private:
    SDL_AudioDeviceID device_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace vyne::host
