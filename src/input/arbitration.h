// Buzz arbitration: armed buttons that show pressed enter BuzzOrder once, ties ordered by the
// Tiebreaker setting. All of it runs on the main line; BuzzOrder, BuzzCount and ArmedMask live in
// game/settings.h.
#pragma once

#include <array>
#include <cstdint>

#include "pc/game_port.h"

// The game-port bit of each button, in button order.
inline constexpr std::array<std::int16_t, 4> ButtonMask = {pc::kGamePortButtonLine[0], pc::kGamePortButtonLine[1],
                                                           pc::kGamePortButtonLine[2], pc::kGamePortButtonLine[3]};
// How many times each button, pressed alone, found the buzz order empty; never reset in a run
// (tests reset it by hand).
extern std::array<std::uint16_t, 4> FirstBuzzCount;

// Drains the ring into BuzzOrder: single presses in a loop; returns at an empty ring, at a sample
// with no armed button pressed, or after a tie (ordered by Tiebreaker). With BuzzCount at 4 it
// drops the sample it took.
void arbitrate();
// Arms all buttons, clears the ring and the order, reads the port once: 1 when all armed buttons
// are up, else 0.
std::int16_t arm_all();
// The same with no button armed; always 1.
std::int16_t disarm_all();
void poll_step();  // sample_port, then arbitrate
