// Buzz arbitration: armed buttons that show pressed enter BuzzOrder once, ties ordered by the
// Tiebreaker setting.
#pragma once

#include <array>
#include <cstdint>

// The game-port bit of each button, in button order.
inline constexpr std::array<std::int16_t, 4> ButtonMask = {0x20, 0x10, 0x80, 0x40};
// How many times each button, pressed alone, found the buzz order empty; never reset in a run.
extern std::array<std::uint16_t, 4> FirstBuzzCount;

void arbitrate();             // drains the ring into BuzzOrder
std::int16_t arm_all();       // arms all buttons, clears ring and order; 1 when all armed are up
std::int16_t disarm_all();    // disarms all, clears ring and order; always 1
void poll_step();             // sample_port, then arbitrate
