// The lock LEDs: shown in the window title, and set on the real keyboards where the system lets
// the program write to them (Linux input event devices; skipped silently without permission).
// What it changed on a keyboard is put back at exit.
#pragma once

#include <cstdint>
#include <string>

namespace linux_system {

// The window title for the lock flag byte: "QuizBell" and the lit locks, e.g. "QuizBell  [Caps]".
std::string led_title(std::uint8_t flags);

// Shows flags (the keyboard flag byte) on the keyboards. The first call finds the keyboards and
// remembers the LED states they had.
void leds_show(std::uint8_t flags);

// Puts back the LED states found, and lets the keyboards go.
void leds_restore();

}  // namespace linux_system
