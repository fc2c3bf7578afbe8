// The game port (I/O port 0x201), one byte:
//
//   bit  7    6    5    4    3..0
//        B3   B4   B1   B2   axis timer lines
//
// Bits 4-7 are the four button lines, active low (0 = pressed): button 1 is 0x20, button 2 0x10,
// button 3 0x80, button 4 0x40. Bits 0-3 read 0 while a buzzer device is attached (so the presence
// test works) and 1 when none is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

inline constexpr std::uint16_t kGamePortAddress = 0x201;
inline constexpr std::uint8_t kGamePortButtonLines = 0xF0;
inline constexpr std::uint8_t kGamePortAxisLines = 0x0F;
inline constexpr int kGamePortButtons = 4;
// The line of each button, in button order (element 0 is button 1), as in the diagram above.
inline constexpr std::array<std::uint8_t, kGamePortButtons> kGamePortButtonLine = {0x20, 0x10, 0x80, 0x40};

// The line of button 1-4.
constexpr std::uint8_t game_port_button_line(int button) {
    return kGamePortButtonLine[static_cast<std::size_t>(button - 1)];
}

// Main line: reads the port byte (an input query). Applies one queued line change first.
std::uint8_t game_port_read();
// The timer tick's read: applies one queued change, never yields, never takes in events.
std::uint8_t game_port_read_tick();
// The same reads, also giving the time stamp of the change that brought the lines as they read
// (0 before any change). Byte and stamp are read together.
std::uint8_t game_port_read_stamped(std::int64_t& t_us);
std::uint8_t game_port_read_tick_stamped(std::int64_t& t_us);

// The latest stamp a change can carry: the port packs a stamp into 56 bits (over 2,000 years of
// microseconds). A stamp outside 0..kMaxStampUs is taken as none (0): the lines still change.
inline constexpr std::int64_t kMaxStampUs = (std::int64_t{1} << 56) - 1;

// Frontends: queue a new state of the button lines (bits 4-7, active low; the low bits are
// ignored) with the time stamp of the change, microseconds on the frontend's clock (0 when it
// has none). Changes are applied one per port read, in the order queued, so every change is seen
// by a sample. Any thread may queue.
void game_port_push_lines(std::uint8_t lines, std::int64_t t_us = 0);
// Whether a buzzer device is attached (the axis lines read 0) or not (they read 1).
void game_port_set_attached(bool attached);

// Drops the queued changes, releases every line and attaches a device, as at start (tests).
void game_port_reset();

}  // namespace pc
