#include "frontend/sdl/buzzers.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>

#include "frontend/buzzers/buzzers.h"
#include "frontend/buzzers/port_feed.h"
#include "frontend/buzzers/unreadable.h"
#include "frontend/linux_system/trace.h"
#include "frontend/sources/input_nodes/input_nodes.h"
#include "frontend/sources/keyboard/keyboard_buzzers.h"
#include "frontend/sources/keyboard_set/keyboard_set.h"
#include "frontend/sources/monotonic_clock.h"
#include "frontend/sources/phones/phone_source.h"
#include "frontend/sources/sdl_joystick/joystick_fallback.h"

namespace sdl {
namespace {

namespace joystick = sources::sdl_joystick;

// The buzzer sources the program reads, started in this order and stopped in the reverse: a new
// kind of buzzer is its folder below frontend/sources/ and a line here.
const sources::Source* const kSources[] = {
    &sources::keyboard_set::kSource,  // --keyboard-buzzers: before the event devices, which leave it
    &sources::input_nodes::kSource,   // event devices, and FIFOs for tests
    &sources::keyboard::kSource,      // F5-F8
    &joystick::kSource,               // what only SDL can read
    &sources::phones::kSource,        // phones on the room's network, with --phones
};

std::atomic<std::uint32_t> g_wake_type{static_cast<std::uint32_t>(-1)};
std::atomic<bool> g_wake_posted{false};

void wake_main_line() {
    const std::uint32_t type = g_wake_type.load();
    if (type == static_cast<std::uint32_t>(-1) || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    if (g_wake_posted.exchange(true)) return;  // the one posted before is not taken yet
    SDL_Event event{};
    event.type = type;
    // A push that failed or was filtered out puts no event in the queue, so the flag must drop
    // again or no later change could wake the main line.
    if (SDL_PushEvent(&event) <= 0) g_wake_posted.store(false);
}

void port_pushed(std::uint8_t lines, std::int64_t stamp_us) {
    linux_system::trace(SDL_GetTicks(), "port 0x%02X stamp_us %" PRId64 " pushed_us %" PRId64, lines, stamp_us,
                        sources::monotonic_us());
    wake_main_line();
}

// The keyboard set of the command line, given to its source; a text that names none is said once.
void configure_keyboard_set() {
    static bool said = false;
    sources::keyboard_set::Spec spec;
    std::string message;
    const std::string& text = cli::options().keyboard_buzzers;
    if (!text.empty() && !sources::keyboard_set::parse_spec(text, spec, message)) {
        if (!said) std::fprintf(stderr, "QuizBell: %s: no keyboard set is read\n", message.c_str());
        said = true;
        spec = {};
    }
    sources::keyboard_set::configure(spec);
}

}  // namespace

bool buzzers_start() {
    configure_keyboard_set();
    g_wake_posted.store(false);
    g_wake_type.store(SDL_RegisterEvents(1));
    const bool started =
        buzzers::start({wake_main_line, port_pushed}, kSources, std::int64_t{1000} * cli::options().tie_window_ms);
    if (buzzers::take_fallback_wanted()) buzzers_fall_back();
    return started;
}

record::Open buzzers_open_record(const cli::Options& options, std::string& message) {
    return buzzers::feed_open_record(options, message);
}

void buzzers_close() {
    buzzers::close();
    g_wake_type.store(static_cast<std::uint32_t>(-1));
}

void buzzers_handle_event(const SDL_Event& event) {
    if (event.type == g_wake_type.load()) {
        g_wake_posted.store(false);
        return;
    }
    joystick::fallback_handle_event(event);
}

void buzzers_key(int button, bool down, std::uint32_t sdl_ms) { sources::keyboard::key(button, down, sdl_ms); }

void buzzers_flush() {
    sources::keyboard::end_intake({SDL_GetTicks(), sources::monotonic_us()});
    if (buzzers::take_fallback_wanted()) buzzers_fall_back();
    joystick::fallback_end_intake();
}

void buzzers_fall_back() {
    if (joystick::fallback_is_open())
        joystick::fallback_rescan();
    else
        joystick::fallback_open(buzzers::may_fall_back);
}

std::uint32_t buzzers_wake_event_type() { return g_wake_type.load(); }

void buzzers_settle() { buzzers::settle(); }

std::vector<sources::DeviceStatus> buzzer_device_list() {
    configure_keyboard_set();
    std::vector<sources::DeviceStatus> devices;
    for (const sources::Source* source : kSources) {
        if (source->list == nullptr) continue;
        std::vector<sources::DeviceStatus> listed = source->list();
        devices.insert(devices.end(), listed.begin(), listed.end());
    }
    return devices;
}

}  // namespace sdl
