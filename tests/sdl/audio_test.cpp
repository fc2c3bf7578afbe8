// The sound device through SDL's dummy driver, whose thread asks for samples as a real device's
// does: held still (no callbacks, no wake-ups) once a stopped tone, or a sound of the host's,
// has died away.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "frontend/sdl/audio.h"
#include "frontend/sound/host_sounds.h"

namespace {

constexpr int kLongWaitMs = 500;

// Stops as the program gives them, then the main line's checks between its waits, until the device
// is held (a wait may then last as long as asked) or limit_ms have passed.
bool held_within(int limit_ms, bool stop_every_pass) {
    for (int passed_ms = 0; passed_ms < limit_ms; passed_ms += 5) {
        if (stop_every_pass) sdl::audio_tone(0, pc::ToneCue::None);
        sdl::audio_hold_if_silent();
        if (sdl::audio_wait_limit_ms(kLongWaitMs) == kLongWaitMs) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class Audio : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // its thread asks for samples; no real device needed
        if (!sdl::audio_open(0)) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    }
    void TearDown() override { sdl::audio_close(); }
};

// Some waits stop the speaker at every pass whether or not a tone sounds (the hands-off warning's
// wait); only a stop that ends a tone counts, or the device is not held while the passes come
// faster than the hold's wait after a stop.
TEST_P(Audio, HeldStillOnceAStoppedToneHasDiedAway) {
    EXPECT_TRUE(held_within(1000, false)) << "silent from the start";
    sdl::audio_tone(1000, pc::ToneCue::Buzz);
    EXPECT_EQ(sdl::audio_wait_limit_ms(kLongWaitMs), kLongWaitMs);  // a tone sounds: no deadline
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    sdl::audio_tone(0, pc::ToneCue::None);
    EXPECT_LT(sdl::audio_wait_limit_ms(kLongWaitMs), kLongWaitMs);  // the hold falls due soon
    EXPECT_TRUE(held_within(1000, GetParam()));
}

// A sound of the host's plays to its end after its tone stops: the device is not held meanwhile,
// and the main line is not woken every millisecond to find that out.
TEST(AudioWithHostSound, HeldStillOnlyOnceTheSoundHasPlayedOut) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sound::HostSounds sounds;
    sounds.given = true;
    sound::HostSound& buzz = sounds.by_cue[static_cast<std::size_t>(pc::ToneCue::Buzz)];
    buzz.file = "buzz.wav";
    buzz.decoded.rate_hz = sdl::kAudioRateHz;
    buzz.decoded.samples.assign(static_cast<std::size_t>(sdl::kAudioRateHz) * 3 / 10, 1000);  // 300 ms
    sound::set_host_sounds(sounds);
    if (!sdl::audio_open(0)) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    sdl::audio_tone(1000, pc::ToneCue::Buzz);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sdl::audio_tone(0, pc::ToneCue::None);
    EXPECT_GT(sdl::audio_wait_limit_ms(kLongWaitMs), 200);
    EXPECT_FALSE(held_within(200, true)) << "held while the sound plays";
    EXPECT_TRUE(held_within(1000, true));
    sdl::audio_close();
    sound::set_host_sounds(sound::HostSounds{});
}

INSTANTIATE_TEST_SUITE_P(Stops, Audio, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& p) {
    return p.param ? std::string("StoppedAtEveryPass") : std::string("StoppedOnce");
});

}  // namespace
