// The SDL glue of the buzzers (frontend/buzzers/): the sources the program reads, the wake-up
// event the input thread pushes after a port change, the keyboard buzzers' keys and SDL's
// joystick events taken in on the main line, and the SDL fallback opened when the input thread
// finds a device it cannot read.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "frontend/record/press_record.h"
#include "frontend/sources/source.h"

namespace sdl {

// Boot (main line, SDL's event subsystem up): starts the buzzer sources on the devices there are
// now (attached at once), with --tie-window from the options. False when the input thread cannot
// start: then only the keyboard buzzers work.
bool buzzers_start();

// Opens the press record (press_record.h) and writes the devices attached now into it, the
// keyboard buzzers first; from then on every change goes in. Result and message as
// record::open_file's.
record::Open buzzers_open_record(const cli::Options& options, std::string& message);
// Stops the input thread and the sources; every line reads released and no device is attached.
void buzzers_close();

// Main line: takes a joystick event (for the fallback) or the input thread's wake-up event.
void buzzers_handle_event(const SDL_Event& event);
// Main line: a keyboard buzzer, button 1-4 held down or let go, at SDL's event time.
void buzzers_key(int button, bool down, std::uint32_t sdl_ms);
// Main line, at the end of each intake of SDL events: the keyboard buzzers' and the fallback's
// reports go to the merge, and the fallback opens (or looks again) when the input thread found a
// device it cannot read.
void buzzers_flush();
// Main line: opens the fallback on the devices it may read (or looks again).
void buzzers_fall_back();

// The SDL event type the input thread pushes to wake the main line after a port change.
std::uint32_t buzzers_wake_event_type();

// Blocks until every report taken so far has reached the game port (tests, the buzzer test).
void buzzers_settle();

// The buzzer devices the sources would read now and whether each can be read with time stamps,
// found afresh; the program need not be running. For checks before the show.
std::vector<sources::DeviceStatus> buzzer_device_list();

}  // namespace sdl
