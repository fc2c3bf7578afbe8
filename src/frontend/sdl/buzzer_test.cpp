#include "frontend/sdl/buzzer_test.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "frontend/sdl/buzzers.h"
#include "frontend/sdl/joystick_fallback.h"
#include "pc/ascii.h"

namespace sdl {
namespace {

// How often the main line looks for the end and for SDL's joystick events meanwhile.
constexpr auto kLookInterval = std::chrono::milliseconds(20);

std::atomic<bool> g_stop{false};
// Touched only by the input thread, in the listener.
std::int64_t g_previous_press_us = -1;

// Only stores the flag, since printing or locking is not allowed in a signal handler; the loop
// sees it after its sleep.
void on_signal(int) { g_stop.store(true); }

const char* source_text(linux_input::DeviceSource source) {
    switch (source) {
        case linux_input::DeviceSource::Evdev: return "kernel time stamps";
        case linux_input::DeviceSource::Fifo: return "FIFO, time stamps as written";
        case linux_input::DeviceSource::Sdl: return "through SDL, no time stamps: presses taken in together are ties";
        case linux_input::DeviceSource::Phone: return "phone, stamped at the touch";
        case linux_input::DeviceSource::Keyboard: break;
    }
    return "keyboard";
}

void print_device(const TableEvent& e) {
    const linux_input::DeviceInfo empty;
    const linux_input::DeviceInfo& info = e.info ? *e.info : empty;
    const std::string name = pc::terminal_text(info.name);
    const std::string path = info.path.empty() ? "(no path)" : pc::terminal_text(info.path);
    if (e.kind == TableEvent::Kind::Attached)
        std::printf("device %d attached: \"%s\" %s, %d buttons (%s)\n", e.slot, name.c_str(), path.c_str(),
                    info.button_count, source_text(info.source));
    else
        std::printf("device %d removed: \"%s\"\n", e.slot, name.c_str());
}

void print_press(const TableEvent& e) {
    char line[16] = "none";
    if (e.line != 0) std::snprintf(line, sizeof line, "%d", e.line);
    const std::string name = e.info ? pc::terminal_text(e.info->name) : std::string("keyboard");
    if (g_previous_press_us < 0)
        std::printf("press  device %d  button %2d  line %-4s  (first)       \"%s\"\n", e.slot, e.button, line,
                    name.c_str());
    else
        std::printf("press  device %d  button %2d  line %-4s  +%.3f ms  \"%s\"\n", e.slot, e.button, line,
                    static_cast<double>(e.t_us - g_previous_press_us) / 1000.0, name.c_str());
    g_previous_press_us = e.t_us;
}

void listen(const TableEvent& e) {
    switch (e.kind) {
        case TableEvent::Kind::Attached:
        case TableEvent::Kind::Removed: print_device(e); break;
        case TableEvent::Kind::Press: print_press(e); break;
        case TableEvent::Kind::Release: return;
    }
    // Flushed after each printed event so that the list stays live when standard output is a pipe
    // or file, which is buffered in blocks.
    std::fflush(stdout);
}

}  // namespace

int run_buzzer_test() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);

    std::printf("QuizBell buzzer test: press each buzzer in turn; Ctrl+C ends.\n");
    std::fflush(stdout);
    // Set before the start, so that the devices found while starting are listed too.
    buzzers_set_listener(listen);
    if (!buzzers_start()) {
        std::fprintf(stderr, "quizbell: the buzzers cannot be read\n");
        buzzers_close();
        return 1;
    }
    while (!g_stop.load()) {
        std::this_thread::sleep_for(kLookInterval);
        if (fallback_is_open()) {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) buzzers_handle_event(event);
        }
        // Runs on each pass even with the fallback closed, as this is the call that opens it when
        // a device turns out unreadable.
        buzzers_flush();
    }
    buzzers_close();
    buzzers_set_listener(nullptr);
    SDL_Quit();
    return 0;
}

}  // namespace sdl
