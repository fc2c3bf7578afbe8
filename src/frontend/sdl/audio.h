// The speaker through the sound device: a square wave played by SDL's audio callback. Without a
// sound device the speaker is silent, and nothing is said about it. SDL's disk driver
// (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE) records the samples: signed 16-bit, mono, at
// kAudioRateHz.
#pragma once

namespace sdl {

inline constexpr int kAudioRateHz = 44100;

// Opens the sound device and starts it playing (silence until a tone). False when there is none.
bool audio_open();

// Sounds freq_hz from now until the next call; 0 is silence.
void audio_tone(int freq_hz);

// Closes the sound device.
void audio_close();

}  // namespace sdl
