#pragma once

#include <SDL_audio.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vyne::host {

// Sounds the beep through SDL audio without waiting for it to end; a beep
// while one sounds starts it again. The audio device is open only while a
// beep sounds, so that no audio thread runs while the viewer waits. Without
// an audio device the beep is silent.
class WindowBeep {
public:
    using Clock = std::chrono::steady_clock;

    WindowBeep() = default;
    ~WindowBeep();
    WindowBeep(const WindowBeep&) = delete;
    WindowBeep& operator=(const WindowBeep&) = delete;

    void sound(Clock::time_point now);
    // Closes the device once the beep has been played.
    void settle(Clock::time_point now);
    // When settle has something to do; none while no beep sounds.
    std::optional<Clock::time_point> deadline() const;

    // Whether a beep is sounding: the device is open.
    bool sounding() const { return device_ != 0; }
    // The bytes still waiting to be played.
    unsigned queuedBytes() const;

private:
    bool open();
    void close();

    SDL_AudioDeviceID device_ = 0;
    bool subsystemStarted_ = false;
    bool unavailable_ = false;
    // The beep's samples at the rate of the device they were made for.
    std::vector<std::int16_t> samples_;
    int samplesPerSecond_ = 0;
    Clock::time_point endsAt_{};
};

}  // namespace vyne::host
