// The speaker's square wave: its frequency, starts and stops without clicks, and how long a tone
// sounds against how long the program keeps it on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/sound/tone_generator.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBufferSamples = 512;  // as the sound device asks for them

sound::ToneGenerator generator(int min_ms = 0) {
    sound::ToneGenerator tone;
    tone.rate_hz = kRate;
    tone.min_samples = sound::tone_samples(tone, min_ms);
    return tone;
}

int sign_changes(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int changes = 0;
    int last = 0;
    for (std::size_t i = from; i < samples.size() && i < to; ++i) {
        const std::int16_t s = samples[i];
        const int sign = s > 0 ? 1 : (s < 0 ? -1 : 0);
        if (sign != 0 && last != 0 && sign != last) ++changes;
        if (sign != 0) last = sign;
    }
    return changes;
}

int ms_of(std::size_t samples) { return static_cast<int>(samples * 1000 / kRate); }

// One call of the program's speaker: at_ms, a tone of freq_hz (0: stop).
struct Call {
    int at_ms;
    int freq_hz;
};

// Plays the calls through the generator as the sound device would: buffer by buffer, each fill
// seeing the tone asked for at its start and the last tone started since the previous fill.
std::vector<std::int16_t> play(sound::ToneGenerator& tone, const std::vector<Call>& calls, int total_ms) {
    const std::size_t total = static_cast<std::size_t>(kRate) * static_cast<std::size_t>(total_ms) / 1000;
    std::vector<std::int16_t> out(total);
    int target_hz = 0, started_hz = 0;
    std::size_t next_call = 0;
    for (std::size_t at = 0; at < total; at += kBufferSamples) {
        for (; next_call < calls.size() && static_cast<std::size_t>(calls[next_call].at_ms) * kRate / 1000 <= at;
             ++next_call) {
            target_hz = calls[next_call].freq_hz;
            if (target_hz > 0) started_hz = target_hz;
        }
        const std::size_t length = std::min<std::size_t>(kBufferSamples, total - at);
        sound::tone_fill(tone, target_hz, started_hz, std::span<std::int16_t>(out.data() + at, length));
        started_hz = 0;
    }
    return out;
}

// The first and one past the last sample that is not silent.
std::pair<std::size_t, std::size_t> sounding(const std::vector<std::int16_t>& samples) {
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0) {
            if (first == samples.size()) first = i;
            last = i + 1;
        }
    return {first, last};
}

class Frequency : public ::testing::TestWithParam<int> {};

TEST_P(Frequency, OneSecondHasTwoSignChangesPerCycle) {
    sound::ToneGenerator tone = generator();
    std::vector<std::int16_t> samples(kRate);
    sound::tone_fill(tone, GetParam(), GetParam(), samples);
    EXPECT_NEAR(sign_changes(samples), 2 * GetParam(), 2);
}

INSTANTIATE_TEST_SUITE_P(Tones, Frequency, ::testing::Values(37, 500, 1000, 5000),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Hz"; });

TEST(Ramp, StartsFromSilenceAndReachesFullLevelWithinTheRamp) {
    sound::ToneGenerator tone = generator();
    std::vector<std::int16_t> samples(kRate / 100);
    sound::tone_fill(tone, 1000, 1000, samples);
    EXPECT_LT(std::abs(samples[0]), sound::kToneAmplitude / 50);
    const std::size_t after_ramp = kRate * sound::kToneRampMs / 1000 + 1;
    EXPECT_EQ(std::abs(samples[after_ramp]), sound::kToneAmplitude);
}

TEST(Ramp, StopFadesOutThenStaysSilent) {
    sound::ToneGenerator tone = generator();
    std::vector<std::int16_t> on(kRate / 10);
    sound::tone_fill(tone, 1000, 1000, on);
    std::vector<std::int16_t> off(kRate / 10);
    sound::tone_fill(tone, 0, 0, off);
    EXPECT_GT(std::abs(off[0]), sound::kToneAmplitude * 9 / 10);  // no jump to zero
    EXPECT_LT(std::abs(off[kRate * sound::kToneRampMs / 1000 / 2]), sound::kToneAmplitude * 6 / 10);
    for (std::size_t i = kRate * sound::kToneRampMs / 1000 + 1; i < off.size(); ++i) ASSERT_EQ(off[i], 0);
    EXPECT_TRUE(sound::tone_silent(tone));
}

TEST(Silence, NothingAskedIsAllZero) {
    sound::ToneGenerator tone = generator();
    std::vector<std::int16_t> samples(1000, 1);
    sound::tone_fill(tone, 0, 0, samples);
    for (std::int16_t s : samples) ASSERT_EQ(s, 0);
    EXPECT_TRUE(sound::tone_silent(tone));
}

// How long one tone sounds: the shortest length, how long the program keeps it on, and whether
// the device saw it on at all.
struct LengthCase {
    const char* name;
    int min_ms;
    int on_ms;       // the program's start to its stop
    int lowest_ms;   // the tone sounds at least this long
    int highest_ms;  // and at most this long
};

class ToneLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ToneLength, SoundsForTheLongerOfTheProgramsTimeAndTheShortestLength) {
    const LengthCase& c = GetParam();
    sound::ToneGenerator tone = generator(c.min_ms);
    // Started at 1 ms: the first fill (at 0) sees nothing, the next one sees the tone.
    const auto samples = play(tone, {{1, 1000}, {1 + c.on_ms, 0}}, 2000);
    const auto [first, last] = sounding(samples);
    ASSERT_LT(first, last) << "no sound at all";
    EXPECT_GE(ms_of(last - first), c.lowest_ms);
    EXPECT_LE(ms_of(last - first), c.highest_ms);
    EXPECT_TRUE(sound::tone_silent(tone));
}

// A buffer is 11.6 ms: the device sees a start or stop up to that late. The ramp adds 3 ms.
INSTANTIATE_TEST_SUITE_P(Tones, ToneLength,
                         ::testing::Values(LengthCase{"BlipOf15msLasts300", 300, 15, 300, 304},
                                           LengthCase{"ToneKept1sLastsTheSecond", 300, 1000, 988, 1016},
                                           LengthCase{"ToneKeptJustOverTheShortestEndsWithTheProgram", 300, 340, 328,
                                                      356},
                                           LengthCase{"NoShortestLengthEndsWithTheProgram", 0, 50, 35, 66},
                                           LengthCase{"NoShortestLengthStillSoundsAToneNeverSeen", 0, 2, 20, 24},
                                           LengthCase{"ToneNeverSeenLastsTheShortestLength", 300, 2, 300, 304}),
                         [](const ::testing::TestParamInfo<LengthCase>& p) { return std::string(p.param.name); });

TEST(ToneLength, ANewToneReplacesOneStillSoundingAndGetsItsOwnShortestLength) {
    sound::ToneGenerator tone = generator(300);
    // The buzz tone for 15 ms, the correct tone 100 ms later for 15 ms.
    const auto samples = play(tone, {{1, 1000}, {16, 0}, {100, 5000}, {115, 0}}, 1000);
    const auto [first, last] = sounding(samples);
    const auto at = [](int ms) { return static_cast<std::size_t>(kRate) * static_cast<std::size_t>(ms) / 1000; };
    EXPECT_GE(ms_of(last - first), 395);  // one stretch: the first tone's rest gives way at once
    EXPECT_LE(ms_of(last - first), 420);
    for (std::size_t i = first; i < last; ++i) ASSERT_NE(samples[i], 0) << "a gap at sample " << i;
    // 1000 Hz up to the second start (seen by the fill at 104.5 ms), 5000 Hz from there.
    EXPECT_NEAR(sign_changes(samples, at(20), at(90)), 2 * 70, 2);
    EXPECT_NEAR(sign_changes(samples, at(120), at(390)), 2 * 5 * 270, 2);
}

TEST(ToneLength, TheLowToneSoundsManyOfItsCyclesInTheShortestLength) {
    // 37 Hz kept 15 ms was less than one cycle; with 300 ms it is eleven.
    sound::ToneGenerator tone = generator(300);
    const auto samples = play(tone, {{1, 37}, {16, 0}}, 1000);
    // Two a cycle, for the whole cycles of 37 Hz in 300 ms (11.1 of them).
    constexpr int kWholeCycleChanges = 2 * (37 * 300 / 1000);
    EXPECT_NEAR(sign_changes(samples), kWholeCycleChanges, 1);
}

}  // namespace
