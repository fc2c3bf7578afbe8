// What the speaker sounds, sample by sample, as the audio callback plays it: the square wave
// (tone_generator.h), or, for a tone whose cue has a clip (the host's own sound, already in the
// device's format), that clip in its place. A clip starts where its tone would start and plays to
// its end, however soon the tone is stopped, unless the next tone started replaces it (with a
// clip of its own or as a square wave). Plain state, no allocation: the clips are owned by the
// caller and stay put while the device plays.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "frontend/sound/tone_generator.h"
#include "pc/speaker.h"

namespace sound {

using Clips = std::array<std::span<const std::int16_t>, pc::kToneCueCount>;

struct SpeakerVoice {
    ToneGenerator tone;
    std::span<const std::int16_t> clip;  // the clip sounding; empty: none
    std::size_t clip_at = 0;             // its next sample
};

// A tone and its cue in one int, so that one atomic carries both: 0 is silence.
int pack_tone(int freq_hz, pc::ToneCue cue);
int packed_hz(int packed);
pc::ToneCue packed_cue(int packed);

// Fills out. target is the tone asked for now, started the last tone started since the previous
// fill (both packed; 0: none), as tone_fill takes them.
void speaker_fill(SpeakerVoice& voice, const Clips& clips, int target, int started, std::span<std::int16_t> out);

// Nothing sounds now and nothing is owed (no clip, the tone died away).
bool speaker_silent(const SpeakerVoice& voice);

}  // namespace sound
