// The buzzer devices: joysticks and gamepads (hot-plugged) and the keyboard buzzers F5-F8, fed to
// the game port. Each change of the lines is queued on the port as its own state, in the order
// the events came, so the next sample sees every one; the events of one device report (same
// device, same timestamp) make one change. Main line only.
#pragma once

#include <SDL.h>

namespace sdl {

// Takes a joystick event (device added or removed, button down or up); ignores other events.
void buzzers_handle_event(const SDL_Event& event);

// A keyboard buzzer: contestant button 1-4 held down or let go.
void buzzers_key(int button, bool down);

// Queues the change of a device report still open. Call when the pending events are all taken in.
void buzzers_flush();

// Closes every device; their lines read released.
void buzzers_close();

}  // namespace sdl
