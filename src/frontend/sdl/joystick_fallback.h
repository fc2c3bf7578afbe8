// Buzzer devices only SDL's joystick events can reach (an event device the input thread cannot
// open, a controller SDL reads another way). SDL's joystick subsystem is opened only for them: it
// makes SDL poll every millisecond. SDL takes their events in on the main line and without the
// kernel's time stamps, so every report taken in by one intake gets the intake's time: presses of
// different devices taken in together are one change (a tie), never an order by device, and one
// device's reports keep their order. Devices the input thread reads are left to it. Main line.
#pragma once

#include <SDL.h>

namespace sdl {

// Opens SDL's joystick subsystem (once) and takes every device it may.
void fallback_open();
bool fallback_is_open();
// Looks again for devices it may take (the input thread found another it cannot read).
void fallback_rescan();

// Takes a joystick event; ignores other events.
void fallback_handle_event(const SDL_Event& event);
// The intake is over: its reports go to the merge.
void fallback_end_intake();

// Closes the devices (they are reported removed) and the subsystem.
void fallback_close();

}  // namespace sdl
