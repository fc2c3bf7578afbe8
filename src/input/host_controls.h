// The host's mouse buttons, the keyboard LEDs, whole keystrokes and the lock waits.
#pragma once

#include <cstdint>

// Host button codes, the result of host_buttons.
inline constexpr std::int16_t kHostNone = 0;
inline constexpr std::int16_t kHostLeft = 1;
inline constexpr std::int16_t kHostRight = 2;
inline constexpr std::int16_t kHostBoth = 3;  // left and right, or the middle button alone: go on

// LED mask bits, the argument of set_leds. A contestant number as the mask shows that contestant.
inline constexpr std::int16_t kLedScroll = 1;
inline constexpr std::int16_t kLedCaps = 2;
inline constexpr std::int16_t kLedNum = 4;
inline constexpr std::int16_t kLedsAll = kLedScroll | kLedCaps | kLedNum;

// The result of a wait that the host ended with Escape (the key's own code).
inline constexpr std::int16_t kEscaped = 27;

// read_keystroke gives an extended key (function, cursor and editing keys, which arrive as a 0 code
// and then a scan code) as kExtendedKey plus its scan code.
inline constexpr std::int16_t kExtendedKey = 0x100;

std::int16_t host_buttons();       // 0 none, 1 left, 2 right, 3 both or middle; 0 without mouse use
void set_leds(std::int16_t mask);  // bit 0 Scroll, bit 1 Caps, bit 2 Num; nothing without LED use
void wait_release();               // poll step until host_buttons reads 0
std::int16_t wait_host_unlock();   // 0 opened, 27 Escape
std::int16_t wait_hands_off();     // 0 opened, 27 Escape, -1 a contestant held a button

// Calls arm_all until every button is up, so they end armed. While one is held: the warning tone,
// on until all are up, and one file of HandsOffMedia. each_held_pass, unless null, runs on every
// pass that found a button down, before the warning. True when a warning was given.
bool warn_until_buttons_up(void (*each_held_pass)());

// Reads one whole keystroke, waiting for it: its character code (1-255), or kExtendedKey + scan
// code, so that a two-code key is taken as one and its scan code is never read as a character.
std::int16_t read_keystroke();
