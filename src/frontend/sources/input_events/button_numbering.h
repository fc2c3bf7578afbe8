// How a device's key codes become button numbers: in the order SDL's joystick layer numbers them
// (codes from BTN_JOYSTICK up to KEY_MAX, then the codes below BTN_JOYSTICK), so the buzzer
// mapping's rules (buttons 1-4, the 20-button set's red buttons) see the same numbers as before.
// Pure functions.
#pragma once

#include <linux/input.h>

#include <array>
#include <bitset>
#include <cstdint>

namespace sources::input_events {

// Buttons above this number are counted but never held: a held button is a bit of a 32-bit word.
inline constexpr int kTrackedButtons = 32;

struct ButtonNumbering {
    std::array<std::int16_t, KEY_CNT> button_of{};  // key code -> button number, -1 for none
    int count = 0;
};

// Numbers the key codes a device has (has_key bit c: the device reports code c).
ButtonNumbering number_buttons(const std::bitset<KEY_CNT>& has_key);

// The numbering of a test device: BTN_TRIGGER + 0 .. count - 1, numbered in that order.
ButtonNumbering numbering_from_trigger(int count);

}  // namespace sources::input_events
