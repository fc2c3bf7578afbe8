// One SDL event taken in: keys and text into the keyboard queue, the keyboard buzzers, mouse
// buttons, joysticks, the window's events, and the ways to end the program. Main line only.
#pragma once

#include <SDL.h>

namespace sdl {

// The exit status when the window is closed or Ctrl+C / Ctrl+Break is pressed, as for the
// signal the terminal would send (SIGTERM, SIGINT).
inline constexpr int kClosedStatus = 128 + 15;
inline constexpr int kBreakStatus = 128 + 2;

// Taking in SDL's events costs tens of microseconds (the window system's connection, device
// discovery), and the program's waits query the input about a thousand times a second. So the
// host takes them in at most once in this interval (events keep their order; one arriving in
// between is taken in at most this late). Below the 55 ms of a timer tick, so a buzz still lands
// in the tick it would have.
inline constexpr int kTakeInIntervalMs = 4;

// Takes one event in. True when it was input the program can see (a key, text, a mouse button,
// a buzzer change, a request to end); false for the rest (window events, motion).
bool handle_event(const SDL_Event& event);

}  // namespace sdl
