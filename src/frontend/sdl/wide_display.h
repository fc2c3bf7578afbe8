// --wide in the real program: tells the machine the size of what the show is seen in
// (pc/wide_display.h), from which the kit makes its wide direct-colour mode. Without --wide these
// do nothing, and the machine names no wide display. Main line only.
#pragma once

#include <SDL.h>

namespace sdl {

// The show's window is open or has changed size: its inside, in pixels (the desktop's size in
// full screen), is the display the next wide picture fills.
void wide_display_follow(SDL_Window* window);

// For the quiz check, which opens no window: the size the show's window would open at now (where
// display/window_place.h puts it), or 1920 x 1080 (a 16:9 projector) when no display can be
// asked (no DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER, or none that opens). Initialises SDL's
// video subsystem for the look and quits it again.
void wide_display_for_check();

}  // namespace sdl
