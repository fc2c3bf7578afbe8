// The speaker's square wave, sample by sample. It starts and stops on a short gain ramp so the
// tone never clicks in or out, and a tone started and stopped before the sound device asked for
// samples still sounds for a moment. Plain state; the audio module guards it.
#pragma once

#include <cstdint>
#include <span>

namespace sdl {

inline constexpr int kToneRampMs = 3;
// A tone the device never saw sounding still plays this long.
inline constexpr int kToneShortestMs = 20;
inline constexpr std::int16_t kToneAmplitude = 8000;

struct ToneGenerator {
    int rate_hz = 44100;
    int freq_hz = 0;         // the frequency sounding (kept during the ramp down)
    double phase = 0.0;      // 0 up to 1 over one period
    double gain = 0.0;       // 0 silent up to 1 full
    int hold_samples = 0;    // samples still to play of a tone already stopped
};

// Fills out with samples. target_hz is the tone asked for now (0: silence); started_hz is the
// last tone started since the previous fill (0: none), so a start and stop in between is heard.
void tone_fill(ToneGenerator& tone, int target_hz, int started_hz, std::span<std::int16_t> out);

}  // namespace sdl
