#pragma once

#include <cstdint>
#include <vector>

namespace vyne {

// The beep as sound: two short square-wave tones, 1000 Hz then 500 Hz, an
// eighth of a second each, like the PC speaker's.
struct BeepTone {
    static constexpr int kHighHertz = 1000;
    static constexpr int kLowHertz = 500;
    static constexpr int kToneMilliseconds = 125;
    static constexpr std::int16_t kAmplitude = 6000;
};

// The beep's signed 16-bit mono samples at the sample rate.
std::vector<std::int16_t> beepSamples(int samplesPerSecond);

}  // namespace vyne
