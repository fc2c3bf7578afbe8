#include "frontend/sdl/buzzer_test.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "frontend/buzzers/port_feed.h"
#include "frontend/buzzers/press_list.h"
#include "frontend/linux_system/handset_lights.h"
#include "frontend/sdl/buzzers.h"
#include "frontend/sources/keyboard_set/keyboard_set.h"
#include "frontend/sources/sdl_joystick/joystick_fallback.h"
#include "pc/ascii.h"

namespace sdl {
namespace {

// How often the main line looks for the end and for SDL's joystick events meanwhile.
constexpr auto kLookInterval = std::chrono::milliseconds(20);

std::atomic<bool> g_stop{false};
// Touched only by the input thread, in the listener.
buzzers::PressList g_list;

void on_signal(int) { g_stop.store(true); }

// The keyboards there are, so that a host can name a keyboard set to --keyboard-buzzers.
void list_keyboards() {
    int unopened = 0;
    for (const sources::keyboard_set::Keyboard& k : sources::keyboard_set::list_keyboards("")) {
        if (k.error != 0) {
            ++unopened;
            continue;
        }
        std::string keys;
        for (const int code : k.first_keys) keys += (keys.empty() ? "" : ",") + sources::keyboard_set::key_name(code);
        std::printf("keyboard: \"%s\" %s, first keys %s (--keyboard-buzzers \"%s\")\n",
                    pc::terminal_text(k.name).c_str(), pc::terminal_text(k.path).c_str(), keys.c_str(),
                    pc::terminal_text(k.name).c_str());
    }
    if (unopened > 0)
        std::printf("keyboards: %d input device%s cannot be opened by this user, and are not listed\n", unopened,
                    unopened == 1 ? "" : "s");
}

void listen(const buzzers::TableEvent& e) {
    const std::string line = buzzers::press_list_line(g_list, e);
    if (line.empty()) return;
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int run_buzzer_test() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);

    std::printf("QuizBell buzzer test: press each buzzer in turn; Ctrl+C ends.\n");
    list_keyboards();
    const linux_system::LightsSurvey lights = linux_system::survey_handset_lights();
    if (lights.found)
        std::printf("handset lights: %s (%s)\n", lights.writable ? "can be set" : "cannot be set",
                    pc::terminal_text(lights.note).c_str());
    std::fflush(stdout);
    buzzers::feed_set_listener(listen);
    if (!buzzers_start()) {
        std::fprintf(stderr, "quizbell: the buzzers cannot be read\n");
        buzzers_close();
        return 1;
    }
    while (!g_stop.load()) {
        std::this_thread::sleep_for(kLookInterval);
        if (sources::sdl_joystick::fallback_is_open()) {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) buzzers_handle_event(event);
        }
        buzzers_flush();
    }
    buzzers_close();
    buzzers::feed_set_listener(nullptr);
    SDL_Quit();
    return 0;
}

}  // namespace sdl
