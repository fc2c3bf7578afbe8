#include "frontend/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "frontend/sdl/tone_generator.h"

namespace sdl {
namespace {

constexpr Uint16 kBufferSamples = 512;  // about 12 ms: a tone's start is heard at once

// While silent the device is held still: SDL's audio thread keeps waking for every buffer even
// when the device is paused (about 86 times a second), so the main line holds the device's lock,
// which stops the thread where it would call back. A tone lets it go at once. The hold begins
// once a stopped tone has died away (its ramp down, its shortest length) and the callback has
// filled a silent buffer.
constexpr int kHoldAfterMs = 40;

SDL_AudioDeviceID g_device = 0;
bool g_subsystem = false;
bool g_held = false;  // main line: it holds the device's lock
// Written by the main line, read by the audio callback.
std::atomic<int> g_target_hz{0};
std::atomic<int> g_started_hz{0};
// Written by the audio callback: the last buffer it filled was silent, with nothing to come.
std::atomic<bool> g_silent{true};
Uint32 g_stopped_ms = 0;  // main line: when the tone last stopped
// Touched only by the audio callback (and by open/close while the device is closed).
ToneGenerator g_tone;

void fill_audio(void*, Uint8* stream, int length_bytes) {
    const auto samples = static_cast<std::size_t>(length_bytes) / sizeof(std::int16_t);
    const int target_hz = g_target_hz.load();
    const int started_hz = g_started_hz.exchange(0);
    tone_fill(g_tone, target_hz, started_hz,
              std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream), samples));
    g_silent.store(target_hz == 0 && started_hz == 0 && g_tone.gain <= 0.0 && g_tone.hold_samples == 0);
}

void hold(bool on) {
    if (g_device == 0 || g_held == on) return;
    if (on) SDL_LockAudioDevice(g_device);
    else SDL_UnlockAudioDevice(g_device);
    g_held = on;
}

}  // namespace

bool audio_open() {
    if (g_device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    g_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = kAudioRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = fill_audio;
    g_tone = ToneGenerator{};
    g_tone.rate_hz = kAudioRateHz;
    SDL_AudioSpec have{};
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        audio_close();
        return false;
    }
    g_silent.store(true);
    SDL_PauseAudioDevice(g_device, 0);
    hold(true);  // silent until the first tone
    return true;
}

void audio_tone(int freq_hz) {
    if (freq_hz < 0) freq_hz = 0;
    g_target_hz.store(freq_hz);
    if (freq_hz > 0) {
        g_started_hz.store(freq_hz);
        g_silent.store(false);
        hold(false);
    } else {
        g_stopped_ms = SDL_GetTicks();
    }
}

void audio_hold_if_silent() {
    if (g_device == 0 || g_held || g_target_hz.load() != 0) return;
    if (SDL_GetTicks() - g_stopped_ms < static_cast<Uint32>(kHoldAfterMs) || !g_silent.load()) return;
    hold(true);
}

int audio_wait_limit_ms(int max_ms) {
    if (g_device == 0 || g_held || g_target_hz.load() != 0) return max_ms;
    const Uint32 since = SDL_GetTicks() - g_stopped_ms;
    const int left = since >= static_cast<Uint32>(kHoldAfterMs) ? 1 : kHoldAfterMs - static_cast<int>(since);
    return std::min(max_ms, left);
}

void audio_close() {
    hold(false);  // the device cannot close while its thread waits for the lock
    if (g_device != 0) SDL_CloseAudioDevice(g_device);
    g_device = 0;
    if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_subsystem = false;
    g_target_hz.store(0);
    g_started_hz.store(0);
}

}  // namespace sdl
