#include "model/beep_tone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vyne::host {
namespace {

// The lengths of the runs of equal samples, in order.
std::vector<int> runLengths(const std::vector<std::int16_t>& samples, std::size_t from,
                            std::size_t to) {
    std::vector<int> runs;
    for (std::size_t i = from; i < to; ++i) {
        if (i == from || samples[i] != samples[i - 1]) {
            runs.push_back(0);
        }
        ++runs.back();
    }
    return runs;
}

TEST(BeepToneTest, TwoEighthSecondSquareWavesHighThenLow) {
    // At 8000 samples a second an eighth of a second is 1000 samples; 1000 Hz
    // has periods of 8 samples (4 up, 4 down), 500 Hz of 16 (8 up, 8 down).
    const std::vector<std::int16_t> samples = beepSamples(8000);
    ASSERT_EQ(samples.size(), 2000U);
    EXPECT_GT(samples[0], 0);
    EXPECT_EQ(samples[4], -samples[0]);

    const std::vector<int> high = runLengths(samples, 0, 1000);
    EXPECT_EQ(high, std::vector<int>(250, 4));
    const std::vector<int> low = runLengths(samples, 1000, 2000);
    EXPECT_EQ(low, std::vector<int>(125, 8));
    EXPECT_GT(samples[1000], 0);
}

TEST(BeepToneTest, LengthFollowsTheSampleRate) {
    // A quarter of a second at 48000 samples a second.
    EXPECT_EQ(beepSamples(48000).size(), 12000U);
}

}  // namespace
}  // namespace vyne::host
