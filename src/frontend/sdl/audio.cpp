#include "frontend/sdl/audio.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "frontend/sdl/tone_generator.h"

namespace sdl {
namespace {

constexpr Uint16 kBufferSamples = 512;  // about 12 ms: a tone's start is heard at once

SDL_AudioDeviceID g_device = 0;
bool g_subsystem = false;
// Written by the main line, read by the audio callback.
std::atomic<int> g_target_hz{0};
std::atomic<int> g_started_hz{0};
// Touched only by the audio callback (and by open/close while the device is closed).
ToneGenerator g_tone;

void fill_audio(void*, Uint8* stream, int length_bytes) {
    const auto samples = static_cast<std::size_t>(length_bytes) / sizeof(std::int16_t);
    tone_fill(g_tone, g_target_hz.load(), g_started_hz.exchange(0),
              std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream), samples));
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
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void audio_tone(int freq_hz) {
    if (freq_hz < 0) freq_hz = 0;
    g_target_hz.store(freq_hz);
    if (freq_hz > 0) g_started_hz.store(freq_hz);
}

void audio_close() {
    if (g_device != 0) SDL_CloseAudioDevice(g_device);
    g_device = 0;
    if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_subsystem = false;
    g_target_hz.store(0);
    g_started_hz.store(0);
}

}  // namespace sdl
