#include "frontend/sdl/audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "frontend/sound/host_sounds.h"
#include "frontend/sound/speaker_voice.h"

namespace sdl {
namespace {

constexpr Uint16 kBufferSamples = 512;  // about 12 ms: a tone's start is heard at once

// While silent the device is held still: SDL's audio thread keeps waking for every buffer even
// when the device is paused (about 86 times a second), so the main line holds the device's lock,
// which stops the thread where it would call back. A tone lets it go at once. The hold begins
// once a stopped tone has died away (its shortest length, --min-tone-ms, and its ramp down) and
// the callback has filled a silent buffer: this long after the later of the two.
constexpr int kHoldAfterMs = 40;

SDL_AudioDeviceID g_device = 0;
bool g_subsystem = false;
bool g_held = false;  // main line: it holds the device's lock
// Written by the main line, read by the audio callback: tones with their cues
// (sound::pack_tone).
std::atomic<int> g_target{0};
std::atomic<int> g_started{0};
// Written by the audio callback: the last buffer it filled was silent, with nothing to come.
std::atomic<bool> g_silent{true};
// Main line: when the tone last stopped and last started, the shortest length of a tone, and how
// long the clip started last plays.
Uint32 g_stopped_ms = 0;
Uint32 g_started_ms = 0;
int g_min_tone_ms = 0;
int g_clip_ms = 0;
// The host's own sounds in the device's format, by cue: made before the device opens, read by the
// callback, freed after it closes.
std::array<std::vector<std::int16_t>, pc::kToneCueCount> g_clip_samples;
sound::Clips g_clips;
// Touched only by the audio callback (and by open/close while the device is closed).
sound::SpeakerVoice g_voice;

void fill_audio(void*, Uint8* stream, int length_bytes) {
    const auto samples = static_cast<std::size_t>(length_bytes) / sizeof(std::int16_t);
    const int target = g_target.load();
    const int started = g_started.exchange(0);
    sound::speaker_fill(g_voice, g_clips, target, started,
                        std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream), samples));
    g_silent.store(target == 0 && started == 0 && sound::speaker_silent(g_voice));
}

// Silence put after a sound that is resampled: SDL's stream keeps back the last samples its
// resampler has seen, even when flushed (a thousand or so), and would cut the sound's end short.
constexpr std::size_t kResamplerTailSamples = 4096;

// One decoded sound in the device's format (signed 16-bit, mono, kAudioRateHz), converted once
// by SDL's audio stream, as long as it was (its length at the new rate); at that rate already, as
// it is. Empty (SDL_GetError says why) when SDL cannot convert it.
std::vector<std::int16_t> device_samples(const sound::DecodedSound& sound) {
    if (sound.rate_hz == kAudioRateHz) return sound.samples;
    std::vector<std::int16_t> out;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, sound.rate_hz, AUDIO_S16SYS, 1, kAudioRateHz);
    if (stream == nullptr) return out;
    const std::vector<std::int16_t> tail(kResamplerTailSamples, 0);
    const auto bytes = [](const std::vector<std::int16_t>& v) { return static_cast<int>(v.size() * sizeof(v[0])); };
    if (SDL_AudioStreamPut(stream, sound.samples.data(), bytes(sound.samples)) == 0 &&
        SDL_AudioStreamPut(stream, tail.data(), bytes(tail)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(std::int16_t));
        const int got = SDL_AudioStreamGet(stream, out.data(), bytes(out));
        const auto length =
            static_cast<std::size_t>(static_cast<std::int64_t>(sound.samples.size()) * kAudioRateHz / sound.rate_hz);
        out.resize(std::min(length, got > 0 ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0));
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// The clips of this run's sounds (sound/host_sounds.h); a sound SDL cannot convert keeps its tone.
void make_clips() {
    for (int c = 0; c < pc::kToneCueCount; ++c) {
        const auto cue = static_cast<pc::ToneCue>(c);
        auto& samples = g_clip_samples[static_cast<std::size_t>(c)];
        samples.clear();
        if (const sound::HostSound* sound = sound::playable_sound(cue)) {
            samples = device_samples(sound->decoded);
            if (samples.empty())
                std::fprintf(stderr,
                             "QuizBell: the sound %s cannot be converted for the sound device (%s): the tone stays\n",
                             sound->file.c_str(), SDL_GetError());
        }
        g_clips[static_cast<std::size_t>(c)] = samples;
    }
}

void free_clips() {
    g_clips = {};
    for (auto& samples : g_clip_samples) std::vector<std::int16_t>().swap(samples);
}

void hold(bool on) {
    if (g_device == 0 || g_held == on) return;
    if (on)
        SDL_LockAudioDevice(g_device);
    else
        SDL_UnlockAudioDevice(g_device);
    g_held = on;
}

// Milliseconds from now until a stopped tone, or the clip started last, has died away (0 once it
// has).
int ms_until_quiet() {
    const Uint32 now = SDL_GetTicks();
    const Uint32 since_stop = now - g_stopped_ms;
    const Uint32 since_start = now - g_started_ms;
    const auto after_stop = static_cast<Uint32>(kHoldAfterMs);
    const auto after_start = static_cast<Uint32>(std::max(g_min_tone_ms, g_clip_ms) + kHoldAfterMs);
    const Uint32 left = std::max(since_stop >= after_stop ? 0 : after_stop - since_stop,
                                 since_start >= after_start ? 0 : after_start - since_start);
    return static_cast<int>(left);
}

// ALSA's library writes its own complaints to stderr: a dozen lines for one missing sound card,
// before SDL says in one (SDL_GetError) that there is no device. SDL loads the library when it
// looks for a device; loaded first, with a handler that says nothing, it keeps quiet. It stays
// loaded: SDL uses it, and its handler, until the process ends.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;  // no ALSA, nothing to quieten
    using SetHandler = int (*)(AlsaErrorHandler);
    const auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(alsa_says_nothing);
}

}  // namespace

bool audio_open(int min_tone_ms) {
    if (g_device != 0) return true;
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    g_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = kAudioRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = fill_audio;
    g_voice = sound::SpeakerVoice{};
    g_voice.tone.rate_hz = kAudioRateHz;
    g_min_tone_ms = std::max(0, min_tone_ms);
    g_voice.tone.min_samples = sound::tone_samples(g_voice.tone, g_min_tone_ms);
    make_clips();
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

void audio_tone(int freq_hz, pc::ToneCue cue) {
    if (freq_hz < 0) freq_hz = 0;
    const int tone = sound::pack_tone(freq_hz, cue);
    const int was = g_target.exchange(tone);
    if (freq_hz > 0) {
        g_started_ms = SDL_GetTicks();
        const auto& clip = g_clips[static_cast<std::size_t>(cue)];
        g_clip_ms = static_cast<int>(static_cast<std::int64_t>(clip.size()) * 1000 / kAudioRateHz);
        g_started.store(tone);
        g_silent.store(false);
        hold(false);
    } else if (was != 0) {
        // Only a stop that ends a tone: some waits stop the speaker at every pass, and the hold
        // counts from the stop.
        g_stopped_ms = SDL_GetTicks();
    }
}

void audio_hold_if_silent() {
    if (g_device == 0 || g_held || g_target.load() != 0) return;
    if (ms_until_quiet() > 0 || !g_silent.load()) return;
    hold(true);
}

int audio_wait_limit_ms(int max_ms) {
    if (g_device == 0 || g_held || g_target.load() != 0) return max_ms;
    // Once it has died away, the callback's silent buffer is a few milliseconds off at most.
    return std::min(max_ms, std::max(1, ms_until_quiet()));
}

void audio_close() {
    hold(false);  // the device cannot close while its thread waits for the lock
    if (g_device != 0) SDL_CloseAudioDevice(g_device);
    g_device = 0;
    if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_subsystem = false;
    g_target.store(0);
    g_started.store(0);
    free_clips();
}

}  // namespace sdl
