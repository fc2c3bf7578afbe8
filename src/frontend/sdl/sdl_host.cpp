// The real program's frontend: the host seam over SDL. Start-up runs without a display (its
// refusals need none); the window and the sound device open only when the program takes over the
// console.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

#include "frontend/host_view/question_notes.h"
#include "frontend/linux_system/handset_lights.h"
#include "frontend/linux_system/leds.h"
#include "frontend/linux_system/pointing_device.h"
#include "frontend/linux_system/signals.h"
#include "frontend/linux_system/trace.h"
#include "frontend/record/press_record.h"
#include "frontend/record/record_reader.h"
#include "frontend/record/show_lines.h"
#include "frontend/sdl/audio.h"
#include "frontend/sdl/buzzer_test.h"
#include "frontend/sdl/buzzers.h"
#include "frontend/sdl/events.h"
#include "frontend/sdl/host_window.h"
#include "frontend/sdl/message_box.h"
#include "frontend/sdl/phone_pages.h"
#include "frontend/sdl/wide_display.h"
#include "frontend/sdl/window.h"
#include "frontend/sound/host_sounds.h"
#include "frontend/sources/monotonic_clock.h"
#include "pc/console_out.h"
#include "pc/game_port.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/platform.h"
#include "pc/timer.h"
#include "pc/video.h"

namespace pc::platform {
namespace {

// SDL's joystick subsystem stays closed unless a buzzer needs it (joystick_fallback.h): with it
// open SDL polls every millisecond.
constexpr Uint32 kBootSubsystems = SDL_INIT_EVENTS;

std::chrono::steady_clock::time_point g_boot_time = std::chrono::steady_clock::now();
constexpr std::int64_t kTakeInIntervalUs = std::int64_t{1000} * sdl::kTakeInIntervalMs;
constexpr auto kShutdownLimit = std::chrono::seconds(3);
// A wait with no deadline still ends after this: a backstop, the input thread wakes the main line
// for signals and buzzers.
constexpr int kIdleWaitMs = 500;
// Right after input came the main line does not wait at all: the pass that takes it in (a buzz
// in the ring, a key in the queue) runs through before the first wait that could hold it up.
constexpr std::int64_t kBriskAfterInputUs = 3000;
// The longest a picture being read and drawn keeps the frame before it on the screen.
constexpr std::int64_t kPictureHoldMs = 200;
constexpr int kMsPerSecond = 1000;
constexpr int kShortWaitMs = 2;

std::int64_t g_last_take_in_us = -kTakeInIntervalUs;
bool g_sdl = false;  // the boot subsystems are up
bool g_display_open = false;
bool g_show = false;           // the show runs (not --check)
bool g_display_tried = false;  // start-up got as far as opening the display

bool g_calendar_read = false;  // the main line's next wait ends when the second turns
std::int64_t g_last_input_us = -kBriskAfterInputUs;
bool g_leds_shown = false;  // the title shows g_shown_flags
std::uint8_t g_shown_flags = 0;

// The handset of the contestant the lock flags show (Scroll Lock 1, Caps Lock 2, both 3, Num Lock
// 4): the buzzer that contestant owns; 0 for none (dark, or all three blinking for a claim).
int handset_in(std::uint8_t flags) {
    int contestant = 0;
    switch (flags) {
        case pc::kFlagScrollLock: contestant = 1; break;
        case pc::kFlagCapsLock: contestant = 2; break;
        case pc::kFlagScrollLock | pc::kFlagCapsLock: contestant = 3; break;
        case pc::kFlagNumLock: contestant = 4; break;
        default: return 0;
    }
    const auto& owners = sdl::host_facts().button_owner;
    for (std::size_t b = 0; b < owners.size(); ++b)
        if (owners[b] == contestant) return static_cast<int>(b) + 1;
    return 0;
}

// The lock flags go to the title at once, and to the real keyboards once the program changes
// them: a program that never uses the LEDs leaves the user's Num Lock alone.
void show_lock_flags() {
    if (!g_display_open) return;
    const auto flags = static_cast<std::uint8_t>(pc::keyboard_flags() & pc::kLockFlags);
    if (g_leds_shown && flags == g_shown_flags) return;
    if (g_leds_shown) linux_system::leds_show(flags);
    linux_system::handset_lights_show(handset_in(flags));
    g_leds_shown = true;
    g_shown_flags = flags;
    sdl::window_set_title(linux_system::led_title(flags).c_str());
}

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - g_boot_time)
        .count();
}

bool take_in_due() { return now_us() - g_last_take_in_us >= kTakeInIntervalUs; }

// Whether the show's window keeps its frame at a stop point: while a picture is read and drawn
// after its mode set, for up to kPictureHoldMs, so that the first frame after a picture's mode set
// is the picture itself and not its mode's blank screen (a frame that would also hold the picture
// back by a display frame). A slower decode shows the blank screen as it comes. Waits always
// present.
bool picture_held() {
    const std::int64_t since_ms = pc::picture_drawing_since_ms();
    return since_ms >= 0 && now_us() / 1000 - since_ms < kPictureHoldMs;
}

// Presents what fell due; at a stop point, the show's window not while a picture is held.
void present_if_due(bool stop_point) {
    if (stop_point && picture_held())
        sdl::host_window_present_if_due();
    else
        sdl::window_present_if_due();
}

// The end of an intake: what the events changed goes on.
void end_intake(bool stop_point) {
    g_last_take_in_us = now_us();
    sdl::buzzers_flush();
    sdl::phones_follow_show(sdl::host_facts());
    show_lock_flags();
    sdl::audio_hold_if_silent();
    present_if_due(stop_point);
}

// Takes in every pending event (after the one a wait took in, when any is true: it was input),
// and notes when input came. The window system is read once, then SDL's queue is emptied: each
// SDL_PollEvent would read the display's socket again.
void take_in_pending(bool any) {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        any = sdl::handle_event(event) || any;
    if (any) g_last_input_us = now_us();
}

void take_in_events(bool stop_point) {
    take_in_pending(false);
    end_intake(stop_point);
}

// Blocks until an event arrives or limit_ms pass; takes in whatever came. A wait of a millisecond
// or two (the pace of a loop while things happen) just sleeps and takes events in once the take-in
// interval has passed: SDL's event wait talks to the window system at every call. Returns
// whether input came.
bool wait_events(int limit_ms) {
    sdl::phones_follow_show(sdl::host_facts());  // before the main line may sleep
    if (limit_ms <= kShortWaitMs) {
        if (limit_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(limit_ms));
        const std::int64_t input_before_us = g_last_input_us;
        if (take_in_due())
            take_in_events(false);
        else
            sdl::window_present_if_due();
        return g_last_input_us != input_before_us;
    }
    const std::int64_t input_before_us = g_last_input_us;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, limit_ms) != 0) take_in_pending(sdl::handle_event(event));
    end_intake(false);
    return g_last_input_us != input_before_us;
}

// A wait that blocks lets the timer tick sleep (pc::hold_ticks), and the tick stays asleep
// through the frames, seconds and deadlines that end such waits: the main line mostly waits again
// at once, and when it draws instead, its own next poll takes every queued port change, in order.
// Input wakes the tick, as does the end of a pause (the program goes on): then the main line is
// busy (a picture to decode and draw) while buzzes may come.
void wait_holding_ticks(int limit_ms, bool goes_on_at_limit) {
    if (limit_ms > kShortWaitMs) pc::hold_ticks(true);
    const bool input = wait_events(limit_ms);
    if (input || goes_on_at_limit) pc::hold_ticks(false);
}

int ms_until(std::int64_t deadline_ms) {
    const std::int64_t left_us = deadline_ms * 1000 - now_us();
    return static_cast<int>(std::clamp<std::int64_t>((left_us + 999) / 1000, 0, kIdleWaitMs));
}

std::int64_t ms_to_next_second() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return kMsPerSecond - now.tv_nsec / 1000000;
}

// How long the program lets the main line block now: until its deadline, or, once it read the
// calendar (a timed slide), until the second turns; otherwise only input ends the wait (with a
// backstop).
int program_wait_ms(std::int64_t deadline_ms) {
    int limit = deadline_ms == kNoDeadline ? kIdleWaitMs : ms_until(deadline_ms);
    if (g_calendar_read) limit = static_cast<int>(std::min<std::int64_t>(limit, ms_to_next_second() + 1));
    g_calendar_read = false;
    return limit;
}

// A start the program refused (a status of its own, before it tried to open the display) where
// nobody reads its standard output: started from the desktop menu, without a terminal.
bool refused_unseen() {
    return g_show && !g_display_tried && pc::exit_status() != 0 && !pc::exit_was_requested() &&
           isatty(STDOUT_FILENO) == 0;
}

// The frontend's own deadlines within limit_ms: the window's next frame (a blink, a pending
// picture, an animation) and the sound device's pause.
int frontend_wait_ms(int limit_ms) { return sdl::window_wait_limit_ms(sdl::audio_wait_limit_ms(limit_ms)); }

// Where the record goes, on the terminal when the show starts and when it ends, and on the host
// view: the one place a host who stopped the show by mistake needs to resume it.
void say_record_path(const char* words, const char* after) {
    if (!record::is_open()) return;
    const std::string path = record::file_path();
    std::fprintf(stderr, "quizbell: %s %s%s\n", words, path.c_str(), after);
    host_view::note_record(sdl::host_facts(), path.c_str());
}

// A show whose press record stopped being written ends with a status that says so. Run last in
// the exit routines: the process ends here, its output flushed.
void end_with_record_status() {
    const int status = record::exit_status_after(pc::exit_status());
    if (status == pc::exit_status()) return;
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

Program boot(int argc, const char* const* argv) {
    const cli::Options& options = cli::read_command_line(
        argc, argv,
        {"quizbell", {{"[QUIZ_DIR]", "The folder of QUIZBELL.INI and the media (default: the current directory)"}}});
    // The record to go on from is read first: one that cannot be read ends the start here.
    if (!record::load_resume(options)) std::exit(2);
    record::set_quiz_place(record::quiz_place_now());  // for a later --resume last
    if (!host_view::load_question_notes_option(options.questions_path, "QuizBell")) std::exit(2);
    if (!sound::load_host_sounds_option(options.sounds_dir, options.check, "QuizBell")) std::exit(2);
    g_boot_time = std::chrono::steady_clock::now();
    g_last_take_in_us = -kTakeInIntervalUs;
    linux_system::trace_init();
    SDL_SetMainReady();
    // Signals are ours: they end the program through its exit routines.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Presenting must never hold the main line up until a vertical blank.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Before SDL_Init, which can take a while (device discovery): a stop meanwhile waits for the
    // first input query instead of ending the process where it stands.
    linux_system::install_signal_handlers();
    g_sdl = SDL_Init(kBootSubsystems) == 0;
    // A port taken ends the start here, before anything of the show has begun.
    if (!sdl::phones_open(options)) std::exit(1);
    if (options.test_buzzers) std::exit(sdl::run_buzzer_test());
    pc::game_port_set_attached(false);  // until a buzzer device is reported
    sdl::buzzers_start();
    const bool pointer = linux_system::system_has_pointing_device();
    pc::mouse_set_present(pointer);
    // Without a pointer there is no desktop either: the show, which needs one, looks again.
    pc::mouse_set_known_at_show(options.check && !pointer);
    pc::start_tick_thread();
    if (options.check) sdl::wide_display_for_check();
    g_show = !options.check;
    return options.check ? Program::Check : Program::Show;
}

void poll_events() {
    if (!g_sdl) return;
    if (take_in_due())
        take_in_events(true);
    else
        present_if_due(true);
}

void take_in_stop_requests() { poll_events(); }

void wait_for_input(std::int64_t deadline_ms) {
    if (!g_sdl) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    if (now_us() - g_last_input_us < kBriskAfterInputUs) {
        take_in_events(false);
        return;
    }
    sdl::window_present_if_due();
    wait_holding_ticks(frontend_wait_ms(program_wait_ms(deadline_ms)), false);
}

// Lets ms pass, taking in events and presenting frames as they come.
void pause(int ms) {
    const std::int64_t until_us = now_us() + std::int64_t{1000} * ms;
    for (std::int64_t left_ms = ms; left_ms > 0; left_ms = (until_us - now_us() + 999) / 1000) {
        if (!g_sdl) {
            std::this_thread::sleep_for(std::chrono::milliseconds(left_ms));
            return;
        }
        const int limit_ms = frontend_wait_ms(static_cast<int>(left_ms));
        wait_holding_ticks(limit_ms, limit_ms >= left_ms);
    }
}

std::int64_t clock_ms() { return now_us() / 1000; }

std::int64_t calendar_seconds() {
    g_calendar_read = true;  // the program's next wait ends when the second turns
    return static_cast<std::int64_t>(std::time(nullptr));
}

bool open_display() {
    g_display_tried = true;
    if (!sdl::window_open()) return false;
    // The show begins: so does its record (a refused start leaves none).
    std::string message;
    if (sdl::buzzers_open_record(cli::options(), message) == record::Open::Failed) {
        std::fprintf(stderr, "%s: %s\n", record::kMessagePrefix, message.c_str());
        // A file the user named must be written; the default place is only a convenience.
        if (!cli::options().record_path.empty()) {
            sdl::window_close();
            return false;
        }
    }
    g_display_open = true;
    say_record_path("writing the press record to", "");
    // Without a sound device the tones are silent; the show goes on, and says so once.
    if (!sdl::audio_open(cli::options().min_tone_ms))
        std::fprintf(stderr, "QuizBell: no sound device (%s): the show runs silent\n", SDL_GetError());
    show_lock_flags();
    return true;
}

void speaker(int freq_hz, ToneCue cue) {
    linux_system::trace(SDL_GetTicks(), "tone %d at_us %lld", freq_hz, static_cast<long long>(sources::monotonic_us()));
    sdl::audio_tone(freq_hz, cue);
}

void border_sent(std::uint8_t) {}
void mode_set(int) {}
void file_event(const char*, bool) {}

void shutdown() {
    // Before the watchdog: the message window stays until the host closes it.
    if (refused_unseen()) sdl::show_refusal(pc::console_passthrough_text());
    // A window system that went away first (an X server ended before the program) can leave SDL
    // waiting for ever while it closes the window. The program's exit routines have run by now,
    // so a shutdown that takes longer than this ends the process where it stands, as a failure
    // unless the program gave a status of its own.
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    std::thread watchdog([&, status = pc::exit_status()] {
        std::unique_lock lock(mutex);
        if (!done_signal.wait_for(lock, kShutdownLimit, [&] { return done; })) std::_Exit(status != 0 ? status : 1);
    });

    pc::stop_tick_thread();
    // The record is ended first, once the input thread (which writes press lines) has stopped:
    // closing the windows is what may hang until the watchdog ends the process.
    sdl::buzzers_close();
    record::write_line(record::end_line(sources::monotonic_us(), pc::exit_status()));
    say_record_path("the press record of this show is", " (--resume goes on from it)");
    record::close_file();
    linux_system::leds_restore();
    linux_system::handset_lights_end();
    sdl::audio_close();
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
    end_with_record_status();
}

}  // namespace pc::platform
