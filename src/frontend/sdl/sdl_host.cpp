// The real program's frontend: the host seam over SDL. Start-up runs without a display (its
// refusals need none); the window and the sound device open only when the program takes over the
// console.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

#include "frontend/sdl/audio.h"
#include "frontend/sdl/buzzers.h"
#include "frontend/sdl/events.h"
#include "frontend/sdl/leds.h"
#include "frontend/sdl/pointing_device.h"
#include "frontend/sdl/signals.h"
#include "frontend/sdl/trace.h"
#include "frontend/sdl/window.h"
#include "pc/game_port.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/timer.h"

namespace pc::host {
namespace {

constexpr Uint32 kBootSubsystems = SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

std::chrono::steady_clock::time_point g_boot_time = std::chrono::steady_clock::now();
constexpr std::int64_t kTakeInIntervalUs = std::int64_t{1000} * sdl::kTakeInIntervalMs;
constexpr std::int64_t kWaitStepUs = 1000;
constexpr std::int64_t kPauseStepUs = 4000;
constexpr auto kShutdownLimit = std::chrono::seconds(3);

std::int64_t g_last_take_in_us = -kTakeInIntervalUs;
bool g_sdl = false;           // the boot subsystems are up
bool g_display_open = false;
bool g_leds_shown = false;    // the title shows g_shown_flags
std::uint8_t g_shown_flags = 0;

// The lock flags go to the title at once, and to the real keyboards once the program changes
// them: a program that never uses the LEDs leaves the user's Num Lock alone.
void show_lock_flags() {
    if (!g_display_open) return;
    const auto flags = static_cast<std::uint8_t>(pc::keyboard_flags() & pc::kLockFlags);
    if (g_leds_shown && flags == g_shown_flags) return;
    if (g_leds_shown) sdl::leds_show(flags);
    g_leds_shown = true;
    g_shown_flags = flags;
    sdl::window_set_title(sdl::led_title(flags).c_str());
}

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 g_boot_time)
        .count();
}

bool take_in_due() { return now_us() - g_last_take_in_us >= kTakeInIntervalUs; }

// Takes in every pending event; true when there was any.
bool take_in_events() {
    SDL_Event event;
    bool any = false;
    while (SDL_PollEvent(&event) != 0) {
        sdl::handle_event(event);
        any = true;
    }
    g_last_take_in_us = now_us();
    sdl::buzzers_flush();
    show_lock_flags();
    sdl::window_present_if_due();
    return any;
}

}  // namespace

CommandLineShape command_line_shape() {
    return {"quizbell",
            {{"[QUIZ_DIR]",
              "The folder of QUIZBELL.INI and the media (default: the current directory)"}}};
}

void boot(const Options&) {
    g_boot_time = std::chrono::steady_clock::now();
    g_last_take_in_us = -kTakeInIntervalUs;
    sdl::trace_init();
    SDL_SetMainReady();
    // Signals are ours: they end the program through its exit routines.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Contestants buzz whichever window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Presenting must never hold the main line up until a vertical blank.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Before SDL_Init, which can take a while (device discovery): a stop meanwhile waits for the
    // first input query instead of ending the process where it stands.
    sdl::install_signal_handlers();
    g_sdl = SDL_Init(kBootSubsystems) == 0 || SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) == 0;
    pc::game_port_set_attached(false);  // until a buzzer device is reported
    pc::mouse_set_present(sdl::system_has_pointing_device());
    pc::start_tick_thread();
}

void poll_events() {
    if (!g_sdl) return;
    if (take_in_due()) take_in_events();
    else sdl::window_present_if_due();
}

void take_in_stop_requests() { poll_events(); }

void wait_for_input(int max_ms) {
    if (!g_sdl) {
        std::this_thread::sleep_for(std::chrono::milliseconds(max_ms));
        return;
    }
    // Sleeps in steps of at most a millisecond, taking in events once the take-in interval has
    // passed: ends when input has come (at most that interval after it arrived) or the time is up,
    // and presents a frame that falls due meanwhile.
    const std::int64_t until_us = now_us() + std::int64_t{1000} * max_ms;
    for (;;) {
        sdl::window_present_if_due();
        const std::int64_t left_us = until_us - now_us();
        if (left_us <= 0) return;
        const std::int64_t frame_us = std::int64_t{1000} * sdl::window_wait_limit_ms(max_ms);
        const std::int64_t step_us = std::max<std::int64_t>(0, std::min({left_us, kWaitStepUs, frame_us}));
        std::this_thread::sleep_for(std::chrono::microseconds(step_us));
        if (take_in_due() && take_in_events()) return;
    }
}

// Sleeps through ms, taking in events and presenting frames every few milliseconds meanwhile.
void pause(int ms) {
    const std::int64_t until_us = now_us() + std::int64_t{1000} * ms;
    for (std::int64_t left_us = until_us - now_us(); left_us > 0; left_us = until_us - now_us()) {
        const std::int64_t frame_us = std::int64_t{1000} * sdl::window_wait_limit_ms(ms);
        std::this_thread::sleep_for(std::chrono::microseconds(std::min({left_us, kPauseStepUs, frame_us})));
        take_in_events();
    }
}

std::int64_t clock_ms() { return now_us() / 1000; }

std::int64_t calendar_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool open_display() {
    if (!sdl::window_open()) return false;
    g_display_open = true;
    sdl::audio_open();  // without a sound device the tones are silent
    show_lock_flags();
    return true;
}

void speaker(int freq_hz) {
    sdl::trace(SDL_GetTicks(), "tone %d", freq_hz);
    sdl::audio_tone(freq_hz);
}

void border_sent(std::uint8_t) {}
void mode_set(int) {}
void file_event(const char*, bool) {}

void shutdown() {
    // A window system that went away first (an X server ended before the program) can leave SDL
    // waiting for ever while it closes the window. The program's exit routines have run by now,
    // so a shutdown that takes longer than this ends the process where it stands, as a failure
    // unless the program gave a status of its own.
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    std::thread watchdog([&, status = pc::exit_status()] {
        std::unique_lock lock(mutex);
        if (!done_signal.wait_for(lock, kShutdownLimit, [&] { return done; }))
            std::_Exit(status != 0 ? status : 1);
    });

    pc::stop_tick_thread();
    sdl::leds_restore();
    sdl::audio_close();
    sdl::buzzers_close();
    sdl::window_close();
    g_display_open = false;
    g_leds_shown = false;
    if (g_sdl) SDL_Quit();
    g_sdl = false;

    {
        std::lock_guard lock(mutex);
        done = true;
    }
    done_signal.notify_one();
    watchdog.join();
}

}  // namespace pc::host
