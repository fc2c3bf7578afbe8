#include "frontend/sources/sdl_joystick/joystick_fallback.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "frontend/sources/monotonic_clock.h"

namespace sources::sdl_joystick {
namespace {

struct JoystickCloser {
    void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};
using JoystickPtr = std::unique_ptr<SDL_Joystick, JoystickCloser>;

struct Device {
    SDL_JoystickID id = -1;
    JoystickPtr joystick;
    std::uint32_t down = 0;
};

bool g_open = false;
bool (*g_may_take)(const std::string& path) = nullptr;
std::vector<Device> g_devices;
// This intake's reports, in the order SDL gave the events; SDL's time of each (its events of one
// device with one time are one report of the device).
struct Pending {
    Report report;
    Uint32 sdl_ms = 0;
};
std::vector<Pending> g_intake;

// The merge's id of an SDL device: below the keyboard's.
int merge_id(SDL_JoystickID id) { return -2 - static_cast<int>(id); }

Device* find(SDL_JoystickID id) {
    for (Device& device : g_devices)
        if (device.id == id) return &device;
    return nullptr;
}

void set_bit(std::uint32_t& bits, int index, bool on) {
    if (index < 0 || index >= 32) return;
    const std::uint32_t bit = std::uint32_t{1} << index;
    bits = on ? (bits | bit) : (bits & ~bit);
}

// The device's buttons now: its report of that SDL time, or a new one.
void gather(const Device& device, Uint32 sdl_ms) {
    for (auto it = g_intake.rbegin(); it != g_intake.rend(); ++it) {
        if (it->report.device != merge_id(device.id)) continue;
        if (it->report.kind == ReportKind::Buttons && it->sdl_ms == sdl_ms) {
            it->report.down = device.down;
            return;
        }
        break;
    }
    Report report;
    report.device = merge_id(device.id);
    report.down = device.down;
    g_intake.push_back({report, sdl_ms});
}

void take(int index) {
    const char* path = SDL_JoystickPathForIndex(index);
    if (g_may_take != nullptr && !g_may_take(path != nullptr ? path : "")) return;
    if (find(SDL_JoystickGetDeviceInstanceID(index)) != nullptr) return;
    JoystickPtr joystick(SDL_JoystickOpen(index));
    if (!joystick) return;
    Device device;
    device.id = SDL_JoystickInstanceID(joystick.get());
    auto info = std::make_shared<SourceInfo>();
    info->kind = &kKind;
    info->path = path != nullptr ? path : "";
    const char* name = SDL_JoystickName(joystick.get());
    info->name = name != nullptr ? name : "";
    info->display_name = info->name.empty() ? info->path : info->name;
    info->button_count = SDL_JoystickNumButtons(joystick.get());
    for (int i = 0; i < info->button_count; ++i) set_bit(device.down, i, SDL_JoystickGetButton(joystick.get(), i) != 0);
    device.joystick = std::move(joystick);
    Report report;
    report.device = merge_id(device.id);
    report.kind = ReportKind::Attached;
    report.down = device.down;
    report.info = std::move(info);
    g_intake.push_back({report, SDL_GetTicks()});
    g_devices.push_back(std::move(device));
}

void drop(SDL_JoystickID id) {
    const auto at = std::find_if(g_devices.begin(), g_devices.end(), [id](const Device& d) { return d.id == id; });
    if (at == g_devices.end()) return;
    Report report;
    report.device = merge_id(id);
    report.kind = ReportKind::Removed;
    g_intake.push_back({report, SDL_GetTicks()});
    g_devices.erase(at);
}

}  // namespace

const Source kSource{nullptr, fallback_close, nullptr};

void fallback_open(bool (*may_take)(const std::string& path)) {
    if (g_open) return;
    g_may_take = may_take;
    // Contestants buzz whichever window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    g_open = true;
    fallback_rescan();
}

bool fallback_is_open() { return g_open; }

void fallback_rescan() {
    if (!g_open) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) take(i);
    fallback_end_intake();
}

void fallback_handle_event(const SDL_Event& event) {
    if (!g_open) return;
    switch (event.type) {
        case SDL_JOYDEVICEADDED: take(event.jdevice.which); break;
        case SDL_JOYDEVICEREMOVED: drop(event.jdevice.which); break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (Device* device = find(event.jbutton.which)) {
                set_bit(device->down, event.jbutton.button, event.jbutton.state == SDL_PRESSED);
                gather(*device, event.jbutton.timestamp);
            }
            break;
        default: break;
    }
}

void fallback_end_intake() {
    if (g_intake.empty()) return;
    // The k-th report of each device in this intake gets the intake's time plus k microseconds:
    // the first reports of all devices are one change, and each device's later ones follow it.
    const std::int64_t intake_us = monotonic_us();
    std::unordered_map<int, int> seen;
    std::vector<Report> reports;
    for (Pending& pending : g_intake) {
        pending.report.t_us = intake_us + seen[pending.report.device]++;
        reports.push_back(std::move(pending.report));
    }
    g_intake.clear();
    submit(reports);
}

void fallback_close() {
    while (!g_devices.empty()) drop(g_devices.back().id);
    fallback_end_intake();
    if (g_open) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    g_open = false;
}

}  // namespace sources::sdl_joystick
