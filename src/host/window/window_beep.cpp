#include "host/window/window_beep.h"

#include <SDL.h>

#include "model/beep_tone.h"

namespace vyne::host {

namespace {

constexpr int kSamplesPerSecond = 48000;
constexpr Uint16 kBufferSamples = 1024;
// Time for the device to play out its last buffers after the queue is empty.
constexpr std::chrono::milliseconds kPlayOut{100};
// How often a beep still queued after its time is looked at again.
constexpr std::chrono::milliseconds kPlayOutRetry{10};

}  // namespace

WindowBeep::~WindowBeep() {
    close();
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool WindowBeep::open() {
    if (device_ != 0) {
        return true;
    }
    if (unavailable_) {
        return false;
    }
    if (!subsystemStarted_) {
        subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!subsystemStarted_) {
            unavailable_ = true;
            return false;
        }
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSamplesPerSecond;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        unavailable_ = true;
        return false;
    }
    if (samples_.empty() || got.freq != samplesPerSecond_) {
        samples_ = beepSamples(got.freq);
        samplesPerSecond_ = got.freq;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void WindowBeep::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void WindowBeep::sound(Clock::time_point now) {
    if (!open()) {
        return;
    }
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples_.data(),
                   static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
    endsAt_ = now + std::chrono::milliseconds(2 * BeepTone::kToneMilliseconds) + kPlayOut;
}

void WindowBeep::settle(Clock::time_point now) {
    if (device_ == 0 || now < endsAt_) {
        return;
    }
    if (SDL_GetQueuedAudioSize(device_) == 0) {
        close();
    } else {
        // The device plays late: waiting for it again a little later, not
        // at once over and over.
        endsAt_ = now + kPlayOutRetry;
    }
}

std::optional<WindowBeep::Clock::time_point> WindowBeep::deadline() const {
    if (device_ == 0) {
        return std::nullopt;
    }
    return endsAt_;
}

unsigned WindowBeep::queuedBytes() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

}  // namespace vyne::host
