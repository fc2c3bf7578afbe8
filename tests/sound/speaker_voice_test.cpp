// The host's sounds in place of tones, sample by sample: a clip starts in the buffer its tone
// would start in, plays to its end however soon the tone stops, and gives way to the next tone
// started, with a clip of its own or as a square wave. Without clips the speaker is the tone
// generator's, sample for sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/sound/speaker_voice.h"
#include "support/wav_file.h"

namespace {

using pc::ToneCue;

constexpr int kRate = 44100;
constexpr std::size_t kBuffer = 512;  // as the sound device asks for them

// One call of the program's speaker, before the fill of buffer number at_buffer.
struct Call {
    std::size_t at_buffer;
    int freq_hz;
    ToneCue cue;
};

sound::SpeakerVoice voice(int min_ms = 0) {
    sound::SpeakerVoice v;
    v.tone.rate_hz = kRate;
    v.tone.min_samples = sound::tone_samples(v.tone, min_ms);
    return v;
}

// Plays the calls buffer by buffer as the audio callback sees them.
std::vector<std::int16_t> play(sound::SpeakerVoice& v, const sound::Clips& clips, const std::vector<Call>& calls,
                               std::size_t buffers) {
    std::vector<std::int16_t> out(buffers * kBuffer);
    int target = 0, started = 0;
    std::size_t next = 0;
    for (std::size_t b = 0; b < buffers; ++b) {
        for (; next < calls.size() && calls[next].at_buffer <= b; ++next) {
            target = sound::pack_tone(calls[next].freq_hz, calls[next].cue);
            if (calls[next].freq_hz > 0) started = target;
        }
        sound::speaker_fill(v, clips, target, started, std::span<std::int16_t>(out.data() + b * kBuffer, kBuffer));
        started = 0;
    }
    return out;
}

bool all_zero(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to),
                       [](std::int16_t x) { return x == 0; });
}

bool holds_at(const std::vector<std::int16_t>& played, std::size_t at, const std::vector<std::int16_t>& clip,
              std::size_t count) {
    return at + count <= played.size() && std::equal(clip.begin(), clip.begin() + static_cast<std::ptrdiff_t>(count),
                                                     played.begin() + static_cast<std::ptrdiff_t>(at));
}

const std::vector<std::int16_t> kBuzz = qbtest::distinct_samples(3 * kBuffer + 100, 7);
const std::vector<std::int16_t> kCorrect = qbtest::distinct_samples(2 * kBuffer, 13);

sound::Clips clips_buzz_and_correct() {
    sound::Clips clips{};
    clips[static_cast<std::size_t>(ToneCue::Buzz)] = kBuzz;
    clips[static_cast<std::size_t>(ToneCue::Correct)] = kCorrect;
    return clips;
}

TEST(SpeakerVoice, AClipStartsWhereItsToneWouldAndPlaysToItsEndThoughTheToneStops) {
    // The tone is kept on for less than a buffer, as while a picture draws.
    const std::vector<Call> calls{{2, 1000, ToneCue::Buzz}, {3, 0, ToneCue::None}};
    sound::SpeakerVoice with_clip = voice(300);
    const auto played = play(with_clip, clips_buzz_and_correct(), calls, 12);
    sound::SpeakerVoice plain = voice(300);
    const auto tone = play(plain, sound::Clips{}, calls, 12);
    const std::size_t tone_start = static_cast<std::size_t>(
        std::find_if(tone.begin(), tone.end(), [](std::int16_t s) { return s != 0; }) - tone.begin());
    EXPECT_EQ(tone_start, 2 * kBuffer);
    EXPECT_TRUE(all_zero(played, 0, tone_start));
    EXPECT_TRUE(holds_at(played, tone_start, kBuzz, kBuzz.size()));
    EXPECT_TRUE(all_zero(played, tone_start + kBuzz.size(), played.size())) << "no tone after the clip";
    EXPECT_TRUE(sound::speaker_silent(with_clip));
}

// A tone kept on longer than its clip: silence after the clip, not the square wave.
TEST(SpeakerVoice, AToneKeptOnPastItsClipStaysSilent) {
    sound::SpeakerVoice v = voice();
    const auto played = play(v, clips_buzz_and_correct(), {{1, 1000, ToneCue::Buzz}, {10, 0, ToneCue::None}}, 12);
    EXPECT_TRUE(holds_at(played, kBuffer, kBuzz, kBuzz.size()));
    EXPECT_TRUE(all_zero(played, kBuffer + kBuzz.size(), played.size()));
}

struct Replacement {
    std::string name;
    Call next;
    const std::vector<std::int16_t>* clip;  // what plays from the next start; null: a square wave
};

class SpeakerVoiceReplaced : public ::testing::TestWithParam<Replacement> {};

// The next tone started while a clip plays replaces it at its own buffer: its clip from the start
// (the same one again too), or its square wave (a signal whose file the folder lacks).
TEST_P(SpeakerVoiceReplaced, TheNextToneReplacesAPlayingClip) {
    const Replacement& r = GetParam();
    sound::SpeakerVoice v = voice();
    const auto played = play(v, clips_buzz_and_correct(),
                             {{1, 1000, ToneCue::Buzz}, {2, 0, ToneCue::None}, r.next, {4, 0, ToneCue::None}}, 12);
    const std::size_t cut = 3 * kBuffer;
    EXPECT_TRUE(holds_at(played, kBuffer, kBuzz, cut - kBuffer));
    if (r.clip != nullptr) {
        EXPECT_TRUE(holds_at(played, cut, *r.clip, r.clip->size()));
        EXPECT_TRUE(all_zero(played, cut + r.clip->size(), played.size()));
        return;
    }
    // The square wave: two levels of one sign each, none of the clip's samples.
    int highs = 0, lows = 0;
    for (std::size_t i = cut; i < cut + kBuffer; ++i) {
        const int s = played[i];
        EXPECT_LE(std::abs(s), sound::kToneAmplitude);
        if (s > 0) ++highs;
        if (s < 0) ++lows;
    }
    EXPECT_GT(highs, 0);
    EXPECT_GT(lows, 0);
}

INSTANTIATE_TEST_SUITE_P(Next, SpeakerVoiceReplaced,
                         ::testing::Values(Replacement{"ByAnotherClip", {3, 5000, ToneCue::Correct}, &kCorrect},
                                           Replacement{"ByTheSameClipFromItsStart", {3, 1000, ToneCue::Buzz}, &kBuzz},
                                           Replacement{"ByAToneWithoutClip", {3, 500, ToneCue::Warn}, nullptr}),
                         [](const ::testing::TestParamInfo<Replacement>& p) { return p.param.name; });

// Without clips (no --sounds), every sample is the tone generator's own.
TEST(SpeakerVoice, WithoutClipsItIsTheToneGeneratorSampleForSample) {
    const std::vector<Call> calls{{1, 1000, ToneCue::Buzz}, {2, 0, ToneCue::None},    {20, 5000, ToneCue::Correct},
                                  {30, 0, ToneCue::None},   {31, 500, ToneCue::Warn}, {33, 37, ToneCue::Incorrect}};
    sound::SpeakerVoice v = voice(300);
    const auto played = play(v, sound::Clips{}, calls, 80);
    sound::ToneGenerator tone = voice(300).tone;
    std::vector<std::int16_t> expected(played.size());
    int target = 0, started = 0;
    std::size_t next = 0;
    for (std::size_t b = 0; b < 80; ++b) {
        for (; next < calls.size() && calls[next].at_buffer <= b; ++next) {
            target = calls[next].freq_hz;
            if (target > 0) started = target;
        }
        sound::tone_fill(tone, target, started, std::span<std::int16_t>(expected.data() + b * kBuffer, kBuffer));
        started = 0;
    }
    EXPECT_EQ(played, expected);
}

}  // namespace
