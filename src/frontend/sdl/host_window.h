// The host view's window (frontend/host_view): the facts of the show as the game tells them here
// (show_sinks.cpp), the buzzer devices of the input thread, drawn through the program's font.
// It only reflects the game; its keys and mouse buttons are the game's, as in the show's window
// (events.cpp takes them from either). Presented only when its text changes, and at each second
// of the running time. Main line only.
#pragma once

#include <SDL.h>

#include "frontend/display/window_place.h"
#include "frontend/host_view/host_facts.h"

namespace sdl {

inline constexpr const char* kHostWindowTitle = "QuizBell host view";

// The facts the show's events go into.
host_view::Facts& host_facts();

// Opens the window at spot (SDL's video subsystem up). False, after a message on stderr, when it
// cannot be opened: the show goes on without it.
bool host_window_open(const display::WindowSpot& spot);
void host_window_close();

// Whether SDL's window id is the host view's.
bool host_window_owns(Uint32 window_id);
// Takes one of its window events (exposed, resized and the like).
void host_window_handle_event(const SDL_WindowEvent& event);

// Presents the view when its text changed since it was last presented (or it needs repainting).
void host_window_present_if_due();
// How long the main line may sleep, at most max_ms, before the view falls due (its next second).
int host_window_wait_limit_ms(int max_ms);

}  // namespace sdl
