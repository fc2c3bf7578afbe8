// The speaker through the sound device: a square wave played by SDL's audio callback. Without a
// sound device the speaker is silent (the sound library's own complaints kept off stderr). SDL's
// disk driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE) records the samples: signed 16-bit, mono,
// at kAudioRateHz.
#pragma once

#include "pc/speaker.h"

namespace sdl {

inline constexpr int kAudioRateHz = 44100;

// Opens the sound device, held still (no callbacks, no wake-ups) until the first tone. Each tone
// started sounds at least min_tone_ms (sound/tone_generator.h). The host's own sounds of this run
// (--sounds, sound/host_sounds.h) are converted to the device's format here, once. False when
// there is none (SDL_GetError says why).
bool audio_open(int min_tone_ms);

// Sounds freq_hz from now until the next call (and at least the shortest length from its start);
// 0 is silence. A tone whose cue has a sound of the host's plays that sound instead, from now to
// its end unless the next tone replaces it (sound/speaker_voice.h). A tone sets the device going.
void audio_tone(int freq_hz, pc::ToneCue cue);

// Main line, in its waits: holds the device still once a stopped tone has died away, so that
// silence costs no wake-ups.
void audio_hold_if_silent();
// How long a wait may last, at most max_ms, before audio_hold_if_silent has work to do.
int audio_wait_limit_ms(int max_ms);

// Closes the sound device.
void audio_close();

}  // namespace sdl
