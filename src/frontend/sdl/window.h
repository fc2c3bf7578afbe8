// The show's window: the virtual display scaled to fit at 4:3 (a wide direct-colour mode at its
// own aspect, sized to the window: wide_display.h) with the border colour around it,
// full-screen by default (--windowed, or QUIZBELL_WINDOWED in the environment, starts it in a
// window), Alt+Enter toggling; and with it the host view's window (host_window.h), each where the
// displays and the options say (display/window_place.h). Frames are drawn only when the display
// changed, the blink phase flipped on a screen that blinks, an animation's next frame fell due, or
// the window needs repainting, at most once a refresh (display/frame_schedule.h); the host view
// when its text changed. Main line only.
#pragma once

#include <SDL.h>

namespace sdl {

// Opens the windows (needs SDL's video subsystem; a host view that cannot open is said on stderr,
// and the show goes on without it). False, after a message on stderr, when there is
// no display to open it on.
bool window_open();
void window_close();

// Takes a window event (exposed, resized and the like) of either window.
void window_handle_event(const SDL_WindowEvent& event);

void window_toggle_fullscreen();
void window_set_title(const char* title);

// Presents a frame when one is due and the frame interval allows it, and the host view when it changed.
void window_present_if_due();

// How long the main line may sleep, at most max_ms, before a frame of either window falls due.
int window_wait_limit_ms(int max_ms);

}  // namespace sdl
