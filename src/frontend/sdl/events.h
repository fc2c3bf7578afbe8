// One SDL event taken in: keys and text into the keyboard queue, the keyboard buzzers, mouse
// buttons, joysticks, the window's events, and the ways to end the program. Main line only.
#pragma once

#include <SDL.h>

namespace sdl {

// The exit status when the window is closed or Ctrl+C / Ctrl+Break is pressed, as for the
// signal the terminal would send (SIGTERM, SIGINT).
inline constexpr int kClosedStatus = 128 + 15;
inline constexpr int kBreakStatus = 128 + 2;

void handle_event(const SDL_Event& event);

}  // namespace sdl
