// Buzzer devices the input thread cannot read with time stamps: the message that says so in the
// terminal (with what to do), and the choice of what SDL's joysticks read instead (the SDL
// fallback source, sources/sdl_joystick/), which the frontend opens on its main line when asked.
#pragma once

#include <string>
#include <vector>

#include "frontend/sources/source.h"

namespace buzzers {

// Forgets the devices found so far; wake is called (any thread) when the fallback is wanted.
void unreadable_reset(void (*wake)());

// The input thread (or start): devices that cannot be read were found. Writes the message to
// stderr and asks for the fallback.
void unreadable_found(const std::vector<sources::UnreadableDevice>& devices);

// Main line: whether the fallback was asked for since the last call (open it, or look again).
bool take_fallback_wanted();

// Whether SDL's joystick at path (empty: one without a path) is the fallback's to read: not a
// device the input thread reads or may yet read.
bool may_fall_back(const std::string& path);

}  // namespace buzzers
