// The mouse driver: present or absent, three button bits, the pointer shown or hidden.
//   bit 0 (1) left   bit 1 (2) right   bit 2 (4) middle
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

inline constexpr std::uint16_t kMouseLeft = 1;
inline constexpr std::uint16_t kMouseRight = 2;
inline constexpr std::uint16_t kMouseMiddle = 4;
inline constexpr std::uint16_t kMouseButtonCount = 3;

bool mouse_present();
// Main line: the button bits (an input query). Applies one queued change per call.
std::uint16_t mouse_button_state();
void mouse_set_pointer_hidden(bool hidden);

// How many button states wait at most to be applied.
inline constexpr std::size_t kMouseQueueStates = 256;

// Frontends.
void mouse_set_present(bool present);
// The quiz check where no display can be looked at (a terminal without a desktop): whether a
// mouse is there is known only when the show opens its window.
void mouse_set_known_at_show(bool later);
bool mouse_known_at_show();
// Queues a new button state; each mouse read applies at most one queued state, so no change is
// missed by a program that reads the buttons. While kMouseQueueStates wait, a new state replaces
// the newest queued one instead: a flood loses intermediate states, never the latest.
void mouse_push_buttons(std::uint16_t bits);

}  // namespace pc
