// The displays SDL's video subsystem sees, as the show's window and the quiz check ask for them.
// Needs the video subsystem. Main line only.
#pragma once

#include <vector>

#include "frontend/display/window_place.h"

namespace sdl {

// Whether the video driver shows anything: SDL falls back on drivers that show nothing (offscreen,
// dummy) when there is no display; they count only when asked for by name (SDL_VIDEODRIVER, as
// tests do).
bool shows_a_display();

// The display the mouse pointer is on: where the user is looking when the program starts.
int pointer_display();

// The bounds of every display, in SDL's order.
std::vector<display::Area> display_areas();

}  // namespace sdl
