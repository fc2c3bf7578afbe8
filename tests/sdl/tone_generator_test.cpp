// The speaker's square wave: its frequency, and starts and stops without clicks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "frontend/sdl/tone_generator.h"

namespace {

constexpr int kRate = 44100;

sdl::ToneGenerator generator() {
    sdl::ToneGenerator tone;
    tone.rate_hz = kRate;
    return tone;
}

int sign_changes(const std::vector<std::int16_t>& samples) {
    int changes = 0;
    int last = 0;
    for (std::int16_t s : samples) {
        const int sign = s > 0 ? 1 : (s < 0 ? -1 : 0);
        if (sign != 0 && last != 0 && sign != last) ++changes;
        if (sign != 0) last = sign;
    }
    return changes;
}

class Frequency : public ::testing::TestWithParam<int> {};

TEST_P(Frequency, OneSecondHasTwoSignChangesPerCycle) {
    sdl::ToneGenerator tone = generator();
    std::vector<std::int16_t> samples(kRate);
    sdl::tone_fill(tone, GetParam(), GetParam(), samples);
    EXPECT_NEAR(sign_changes(samples), 2 * GetParam(), 2);
}

INSTANTIATE_TEST_SUITE_P(Tones, Frequency, ::testing::Values(37, 500, 1000, 5000),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Hz"; });

TEST(Ramp, StartsFromSilenceAndReachesFullLevelWithinTheRamp) {
    sdl::ToneGenerator tone = generator();
    std::vector<std::int16_t> samples(kRate / 100);
    sdl::tone_fill(tone, 1000, 1000, samples);
    EXPECT_LT(std::abs(samples[0]), sdl::kToneAmplitude / 50);
    const std::size_t after_ramp = kRate * sdl::kToneRampMs / 1000 + 1;
    EXPECT_EQ(std::abs(samples[after_ramp]), sdl::kToneAmplitude);
}

TEST(Ramp, StopFadesOutThenStaysSilent) {
    sdl::ToneGenerator tone = generator();
    std::vector<std::int16_t> on(kRate / 10);
    sdl::tone_fill(tone, 1000, 1000, on);
    std::vector<std::int16_t> off(kRate / 10);
    sdl::tone_fill(tone, 0, 0, off);
    EXPECT_GT(std::abs(off[0]), sdl::kToneAmplitude * 9 / 10);  // no jump to zero
    EXPECT_LT(std::abs(off[kRate * sdl::kToneRampMs / 1000 / 2]), sdl::kToneAmplitude * 6 / 10);
    for (std::size_t i = kRate * sdl::kToneRampMs / 1000 + 1; i < off.size(); ++i) ASSERT_EQ(off[i], 0);
}

TEST(Ramp, ToneStartedAndStoppedBetweenFillsStillSounds) {
    sdl::ToneGenerator tone = generator();
    std::vector<std::int16_t> samples(kRate / 10);
    sdl::tone_fill(tone, 0, 500, samples);
    const std::size_t held = kRate * sdl::kToneShortestMs / 1000;
    EXPECT_EQ(std::abs(samples[held / 2]), sdl::kToneAmplitude);
    EXPECT_EQ(samples.back(), 0);
}

TEST(Silence, NothingAskedIsAllZero) {
    sdl::ToneGenerator tone = generator();
    std::vector<std::int16_t> samples(1000, 1);
    sdl::tone_fill(tone, 0, 0, samples);
    for (std::int16_t s : samples) ASSERT_EQ(s, 0);
}

}  // namespace
