// The speaker's square wave, sample by sample. It starts and stops on a short gain ramp so the
// tone never clicks in or out. Each tone, once started, sounds for at least min_samples (the
// shortest a listener can hear as a tone, --min-tone-ms) unless a new tone replaces it: on
// today's machines a picture draws in milliseconds, so a tone held only while it draws would be a
// click. A tone the program keeps on longer lasts as long as the program keeps it. Plain state;
// the SDL frontend's audio (sdl/audio.cpp) guards it.
#pragma once

#include <cstdint>
#include <span>

namespace sound {

inline constexpr int kToneRampMs = 3;
// A tone the device never saw sounding still plays this long (with a minimum of 0 too).
inline constexpr int kToneShortestMs = 20;
inline constexpr std::int16_t kToneAmplitude = 8000;

struct ToneGenerator {
    int rate_hz = 44100;
    int min_samples = 0;   // a started tone sounds at least this long, samples
    int freq_hz = 0;       // the frequency sounding (kept during the ramp down)
    double phase = 0.0;    // 0 up to 1 over one period
    double gain = 0.0;     // 0 silent up to 1 full
    int owed_samples = 0;  // samples the current tone still sounds even once stopped
};

// The sample count of ms at the generator's rate.
int tone_samples(const ToneGenerator& tone, int ms);

// Fills out with samples. target_hz is the tone asked for now (0: silence); started_hz is the
// last tone started since the previous fill (0: none), so a tone started and stopped in between
// is heard, and a new start replaces whatever still sounds.
void tone_fill(ToneGenerator& tone, int target_hz, int started_hz, std::span<std::int16_t> out);

// Nothing sounds now and nothing is owed: the next fill with no tone asked for is all silence.
bool tone_silent(const ToneGenerator& tone);

}  // namespace sound
