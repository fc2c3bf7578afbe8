#include "frontend/sdl/buzzers.h"

#include <algorithm>
#include <vector>

#include "frontend/sdl/buzzer_map.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/trace.h"
#include "pc/game_port.h"

namespace sdl {
namespace {

struct Device {
    SDL_JoystickID id = -1;
    JoystickPtr joystick;
    BuzzerDevice state;
};

std::vector<Device> g_devices;  // in slot order
std::uint8_t g_keyboard_held = 0;
std::uint8_t g_queued_lines = pc::kGamePortButtonLines;

// The device report being gathered: its events make one change.
bool g_report_open = false;
SDL_JoystickID g_report_device = -1;
std::uint32_t g_report_time_ms = 0;

Device* find(SDL_JoystickID id) {
    for (Device& device : g_devices)
        if (device.id == id) return &device;
    return nullptr;
}

int free_slot() {
    int slot = 0;
    while (std::any_of(g_devices.begin(), g_devices.end(),
                       [slot](const Device& d) { return d.state.slot == slot; }))
        ++slot;
    return slot;
}

void queue_lines(std::uint32_t time_ms) {
    std::vector<BuzzerDevice> states;
    states.reserve(g_devices.size());
    for (const Device& device : g_devices) states.push_back(device.state);
    const std::uint8_t lines =
        port_lines(static_cast<std::uint8_t>(held_buttons(states) | g_keyboard_held));
    if (lines == g_queued_lines) return;
    g_queued_lines = lines;
    pc::game_port_push_lines(lines);
    trace(time_ms, "port 0x%02X", lines);
}

void close_report() {
    if (!g_report_open) return;
    g_report_open = false;
    queue_lines(g_report_time_ms);
}

void set_bit(std::uint32_t& bits, int index, bool on) {
    if (index < 0 || index >= 32) return;
    const std::uint32_t bit = std::uint32_t{1} << index;
    bits = on ? (bits | bit) : (bits & ~bit);
}

void add_device(int device_index, std::uint32_t time_ms) {
    JoystickPtr joystick(SDL_JoystickOpen(device_index));
    if (!joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick.get());
    if (find(id) != nullptr) return;  // already open (reported twice)
    Device device;
    device.id = id;
    device.state.slot = free_slot();
    device.state.button_count = SDL_JoystickNumButtons(joystick.get());
    for (int i = 0; i < device.state.button_count; ++i)
        set_bit(device.state.buttons_down, i, SDL_JoystickGetButton(joystick.get(), i) != 0);
    device.joystick = std::move(joystick);
    trace(time_ms, "buzzer device %d attached, slot %d, %d buttons", static_cast<int>(id),
          device.state.slot, device.state.button_count);
    const auto at = std::find_if(g_devices.begin(), g_devices.end(),
                                 [&](const Device& d) { return d.state.slot > device.state.slot; });
    g_devices.insert(at, std::move(device));
    pc::game_port_set_attached(true);
    queue_lines(time_ms);
}

void remove_device(SDL_JoystickID id, std::uint32_t time_ms) {
    const auto at = std::find_if(g_devices.begin(), g_devices.end(),
                                 [id](const Device& d) { return d.id == id; });
    if (at == g_devices.end()) return;
    g_devices.erase(at);
    trace(time_ms, "buzzer device %d removed", static_cast<int>(id));
    pc::game_port_set_attached(!g_devices.empty());
    queue_lines(time_ms);
}

void button_event(const SDL_JoyButtonEvent& event) {
    Device* device = find(event.which);
    if (device == nullptr) return;
    if (g_report_open && (g_report_device != event.which || g_report_time_ms != event.timestamp))
        close_report();
    set_bit(device->state.buttons_down, event.button, event.state == SDL_PRESSED);
    g_report_open = true;
    g_report_device = event.which;
    g_report_time_ms = event.timestamp;
}

}  // namespace

void buzzers_handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
            close_report();
            add_device(event.jdevice.which, event.jdevice.timestamp);
            break;
        case SDL_JOYDEVICEREMOVED:
            close_report();
            remove_device(event.jdevice.which, event.jdevice.timestamp);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: button_event(event.jbutton); break;
        default: break;
    }
}

void buzzers_key(int button, bool down) {
    if (button < 1 || button > kContestantButtons) return;
    close_report();
    const auto bit = static_cast<std::uint8_t>(1u << (button - 1));
    g_keyboard_held = static_cast<std::uint8_t>(down ? (g_keyboard_held | bit) : (g_keyboard_held & ~bit));
    queue_lines(SDL_GetTicks());
}

void buzzers_flush() { close_report(); }

void buzzers_close() {
    g_report_open = false;
    g_devices.clear();
    g_keyboard_held = 0;
    pc::game_port_set_attached(false);
    queue_lines(SDL_GetTicks());
}

}  // namespace sdl
