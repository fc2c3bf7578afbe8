#include "frontend/sound/speaker_voice.h"

#include <algorithm>

namespace sound {
namespace {

constexpr int kCueBits = 3;
static_assert(pc::kToneCueCount <= (1 << kCueBits));

std::span<const std::int16_t> clip_of(const Clips& clips, int packed) {
    const auto cue = static_cast<std::size_t>(packed_cue(packed));
    return cue < clips.size() ? clips[cue] : std::span<const std::int16_t>();
}

// The square wave stops at once: the clip that replaces it starts at full level too.
void silence_tone(ToneGenerator& tone) {
    tone.freq_hz = 0;
    tone.phase = 0.0;
    tone.gain = 0.0;
    tone.owed_samples = 0;
}

}  // namespace

int pack_tone(int freq_hz, pc::ToneCue cue) { return freq_hz <= 0 ? 0 : (freq_hz << kCueBits) | static_cast<int>(cue); }
int packed_hz(int packed) { return packed >> kCueBits; }
pc::ToneCue packed_cue(int packed) { return static_cast<pc::ToneCue>(packed & ((1 << kCueBits) - 1)); }

void speaker_fill(SpeakerVoice& voice, const Clips& clips, int target, int started, std::span<std::int16_t> out) {
    int started_hz = packed_hz(started);
    if (started_hz > 0) {
        voice.clip = clip_of(clips, started);
        voice.clip_at = 0;
        if (!voice.clip.empty()) {
            silence_tone(voice.tone);
            started_hz = 0;
        }
    }
    // A tone kept on whose clip is playing, or has played out, stays silent.
    const int target_hz = clip_of(clips, target).empty() ? packed_hz(target) : 0;
    std::size_t done = 0;
    if (!voice.clip.empty()) {
        done = std::min(out.size(), voice.clip.size() - voice.clip_at);
        std::copy_n(voice.clip.begin() + static_cast<std::ptrdiff_t>(voice.clip_at), done, out.begin());
        voice.clip_at += done;
        if (voice.clip_at >= voice.clip.size()) voice.clip = {};
    }
    if (done < out.size()) tone_fill(voice.tone, target_hz, started_hz, out.subspan(done));
}

bool speaker_silent(const SpeakerVoice& voice) { return voice.clip.empty() && tone_silent(voice.tone); }

}  // namespace sound
