#include "model/beep_tone.h"

namespace vyne {

namespace {

constexpr int kMillisecondsPerSecond = 1000;

// A square wave starting high: the first half of each period high, the
// second low, the periods counted in whole samples from the tone's start.
void appendSquareWave(std::vector<std::int16_t>& samples, int samplesPerSecond, int hertz) {
    const long count =
        static_cast<long>(samplesPerSecond) * BeepTone::kToneMilliseconds / kMillisecondsPerSecond;
    for (long i = 0; i < count; ++i) {
        // The position within the period, in halves: 0 high, 1 low.
        const long half = (i * hertz * 2 / samplesPerSecond) % 2;
        samples.push_back(half == 0 ? BeepTone::kAmplitude
                                    : static_cast<std::int16_t>(-BeepTone::kAmplitude));
    }
}

}  // namespace

std::vector<std::int16_t> beepSamples(int samplesPerSecond) {
    std::vector<std::int16_t> samples;
    appendSquareWave(samples, samplesPerSecond, BeepTone::kHighHertz);
    appendSquareWave(samples, samplesPerSecond, BeepTone::kLowHertz);
    return samples;
}

}  // namespace vyne
