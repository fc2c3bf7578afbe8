// The keyboard: a queue of DOS keystroke codes and the BIOS keyboard flag byte (0040:0017).
//
// Codes: ASCII for characters (Enter 13, Escape 27, Backspace 8, DEL 127); an extended key arrives
// as two codes, 0 and then its scan code (see the constants below).
//
// Flag byte, the three lock bits (the other bits are not used here):
//   bit 4 0x10 Scroll Lock   bit 5 0x20 Num Lock   bit 6 0x40 Caps Lock
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEscape = 27;
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyDel = 127;

// Scan codes of the extended keys (after a 0 code).
inline constexpr std::uint8_t kScanF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t kScanF10 = 0x44;
inline constexpr std::uint8_t kScanHome = 0x47;
inline constexpr std::uint8_t kScanUp = 0x48;
inline constexpr std::uint8_t kScanPgUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 0x50;
inline constexpr std::uint8_t kScanPgDn = 0x51;
inline constexpr std::uint8_t kScanInsert = 0x52;
inline constexpr std::uint8_t kScanDelete = 0x53;

inline constexpr std::uint8_t kFlagScrollLock = 0x10;
inline constexpr std::uint8_t kFlagNumLock = 0x20;
inline constexpr std::uint8_t kFlagCapsLock = 0x40;
inline constexpr std::uint8_t kLockFlags = kFlagScrollLock | kFlagNumLock | kFlagCapsLock;

// Main line: true when a keystroke code is waiting (an input query).
bool key_ready();
// Main line: the next code, waiting (through key_ready) until there is one; no echo.
std::uint8_t read_key();
// Main line: discards every waiting code; returns at once when none waits.
void flush_keys();

// How many codes the queue holds. What arrives while it is full is dropped, as a PC's keyboard
// buffer drops keys: a flood can neither grow memory nor hold an Escape typed after it back by
// more than this many codes.
inline constexpr std::size_t kKeyQueueCodes = 256;

// Frontends: queue a character code, or an extended key as 0 followed by its scan code (both
// codes or neither). Dropped when the queue has no room for it.
void push_key(std::uint8_t code);
void push_extended_key(std::uint8_t scan);

// The flag byte. Each change is one indivisible read-modify-write.
std::uint8_t keyboard_flags();
void keyboard_flags_set(std::uint8_t bits);
void keyboard_flags_clear(std::uint8_t bits);

// The lit lock LEDs as a mask: bit 0 Scroll, bit 1 Caps, bit 2 Num.
int led_mask_from_flags(std::uint8_t flags);

}  // namespace pc
