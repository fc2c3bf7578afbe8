#include "frontend/sound/tone_generator.h"

#include <algorithm>

namespace sound {

int tone_samples(const ToneGenerator& tone, int ms) {
    return static_cast<int>(static_cast<std::int64_t>(tone.rate_hz) * ms / 1000);
}

void tone_fill(ToneGenerator& tone, int target_hz, int started_hz, std::span<std::int16_t> out) {
    const int nyquist_hz = tone.rate_hz / 2;
    if (started_hz > 0) {
        // A new tone: it replaces what sounds, and its own shortest length begins now.
        tone.freq_hz = std::min(target_hz > 0 ? target_hz : started_hz, nyquist_hz);
        const int shortest = target_hz > 0 ? 0 : tone_samples(tone, kToneShortestMs);
        tone.owed_samples = std::max(tone.min_samples, shortest);
    } else if (target_hz > 0) {
        tone.freq_hz = std::min(target_hz, nyquist_hz);
    }
    const double ramp_step = 1000.0 / (kToneRampMs * static_cast<double>(tone.rate_hz));
    for (std::int16_t& sample : out) {
        const bool sounding = target_hz > 0 || tone.owed_samples > 0;
        if (tone.owed_samples > 0) --tone.owed_samples;
        tone.gain = sounding ? std::min(1.0, tone.gain + ramp_step) : std::max(0.0, tone.gain - ramp_step);
        if (tone.gain <= 0.0 || tone.freq_hz <= 0) {
            sample = 0;
            tone.phase = 0.0;
            continue;
        }
        const double level = tone.phase < 0.5 ? 1.0 : -1.0;
        sample = static_cast<std::int16_t>(level * tone.gain * kToneAmplitude);
        tone.phase += static_cast<double>(tone.freq_hz) / tone.rate_hz;
        if (tone.phase >= 1.0) tone.phase -= 1.0;
    }
}

bool tone_silent(const ToneGenerator& tone) { return tone.gain <= 0.0 && tone.owed_samples == 0; }

}  // namespace sound
