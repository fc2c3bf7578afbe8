// The host's mouse buttons, the keyboard LEDs and the lock waits.
#pragma once

#include <cstdint>

std::int16_t host_buttons();     // 0 none, 1 left, 2 right, 3 both or middle; 0 without mouse use
void set_leds(std::int16_t mask); // bit 0 Scroll, bit 1 Caps, bit 2 Num
void wait_release();             // poll step until host_buttons reads 0
std::int16_t wait_host_unlock(); // 0 opened, 27 Escape
std::int16_t wait_hands_off();   // 0 opened, 27 Escape, -1 a contestant held a button
