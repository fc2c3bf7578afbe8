// Which of the game port's buttons (1-4) the attached buzzer devices hold down. Pure functions.
//
//   one device           its buttons 1-4 (device buttons 0-3) are port buttons 1-4
//   one 20-button set    four handsets of five buttons: the red buttons (device buttons 0, 5, 10,
//                        15)
//   several devices      the device in slot k (0-3, by attach order) is port button k+1, any of its
//                        buttons; devices in later slots are not used
#pragma once

#include <cstdint>
#include <span>

namespace buzzers {

inline constexpr int kPortButtons = 4;
inline constexpr int kHandsetSetButtons = 20;  // 4 handsets x 5 buttons
inline constexpr int kHandsetButtons = 5;

struct BuzzerDevice {
    int slot = 0;  // attach order, 0 first; a freed slot is taken again
    int button_count = 0;
    std::uint32_t buttons_down = 0;  // bit i: device button i is down (buttons above 31 unused)
};

// The port buttons held: bit k-1 for port button k.
std::uint8_t held_buttons(std::span<const BuzzerDevice> devices);

// The port button (1-4) that device button `device_button` of devices[device] presses, with these
// devices attached; 0 when it presses none.
int port_button_of(std::span<const BuzzerDevice> devices, std::size_t device, int device_button);

// Why a button presses no port button, for the buzzer test to tell the host.
enum class NoBuzzer : std::uint8_t {
    None,            // it is a buzzer
    ColouredButton,  // one 20-button set: only its red buttons are buzzers
    PastButtonFour,  // one device (or a set whose buttons are buzzers): only its buttons 1-4 are
    PastDeviceFour,  // several devices: only the first four slots are buzzers
};

// Why device button `device_button` of devices[device] presses none (None when it presses one).
NoBuzzer why_no_buzzer(std::span<const BuzzerDevice> devices, std::size_t device, int device_button);

// The game port's button lines (active low, bits 4-7) for held port buttons (bit k-1 for port
// button k).
std::uint8_t port_lines(std::uint8_t held);

}  // namespace buzzers
