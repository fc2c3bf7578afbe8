#include "frontend/buzzers/button_map.h"

#include "pc/game_port.h"

namespace buzzers {
namespace {

bool down(std::uint32_t buttons, int index) { return index < 32 && (buttons & (std::uint32_t{1} << index)) != 0; }

}  // namespace

std::uint8_t held_buttons(std::span<const BuzzerDevice> devices) {
    std::uint8_t held = 0;
    if (devices.size() == 1) {
        const BuzzerDevice& device = devices[0];
        const int stride = device.button_count == kHandsetSetButtons ? kHandsetButtons : 1;
        for (int k = 0; k < kPortButtons; ++k)
            if (down(device.buttons_down, k * stride)) held = static_cast<std::uint8_t>(held | (1u << k));
        return held;
    }
    for (const BuzzerDevice& device : devices)
        if (device.slot >= 0 && device.slot < kPortButtons && device.buttons_down != 0)
            held = static_cast<std::uint8_t>(held | (1u << device.slot));
    return held;
}

int port_button_of(std::span<const BuzzerDevice> devices, std::size_t device, int device_button) {
    if (device >= devices.size() || device_button < 0) return 0;
    if (devices.size() == 1) {
        const int stride = devices[0].button_count == kHandsetSetButtons ? kHandsetButtons : 1;
        if (device_button % stride != 0) return 0;
        const int k = device_button / stride;
        return k < kPortButtons ? k + 1 : 0;
    }
    const int slot = devices[device].slot;
    return slot >= 0 && slot < kPortButtons ? slot + 1 : 0;
}

NoBuzzer why_no_buzzer(std::span<const BuzzerDevice> devices, std::size_t device, int device_button) {
    if (port_button_of(devices, device, device_button) != 0) return NoBuzzer::None;
    if (devices.size() != 1) return NoBuzzer::PastDeviceFour;
    if (devices[0].button_count == kHandsetSetButtons && device_button % kHandsetButtons != 0)
        return NoBuzzer::ColouredButton;
    return NoBuzzer::PastButtonFour;
}

std::uint8_t port_lines(std::uint8_t held) {
    std::uint8_t lines = pc::kGamePortButtonLines;
    for (int k = 0; k < kPortButtons; ++k)
        if ((held & (1u << k)) != 0) lines = static_cast<std::uint8_t>(lines & ~pc::game_port_button_line(k + 1));
    return lines;
}

}  // namespace buzzers
