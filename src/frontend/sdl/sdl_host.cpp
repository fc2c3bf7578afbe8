// The real program's frontend. For now it runs start-up without a display: the window, sound,
// keyboard, mouse and buzzers come with the SDL frontend proper.
#include <chrono>
#include <ctime>
#include <thread>

#include "pc/host.h"

namespace pc::host {
namespace {
const auto g_boot = std::chrono::steady_clock::now();
}

void boot(int, char**) {}
void poll_events() {}
void wait_for_input(int max_ms) { std::this_thread::sleep_for(std::chrono::milliseconds(max_ms)); }
void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
std::int64_t clock_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_boot).count();
}
std::int64_t calendar_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }
bool open_display() { return true; }
void display_changed() {}
void speaker(int) {}
void border_sent(std::uint8_t) {}
void mode_set(int) {}
void file_event(const char*, bool) {}
void shutdown() {}

}  // namespace pc::host
