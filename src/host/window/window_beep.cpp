#include "host/window/window_beep.h"

#include <SDL.h>

#include "host/window/beep_tone.h"

namespace vyne::host {

namespace {

constexpr int kSamplesPerSecond = 48000;
constexpr Uint16 kBufferSamples = 1024;

}  // namespace

WindowBeep::WindowBeep() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSamplesPerSecond;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    samples_ = beepSamples(got.freq);
    SDL_PauseAudioDevice(device_, 0);
}

WindowBeep::~WindowBeep() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void WindowBeep::sound() {
    if (device_ == 0) {
        return;
    }
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples_.data(),
                   static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
}

unsigned WindowBeep::queuedBytes() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

}  // namespace vyne::host
