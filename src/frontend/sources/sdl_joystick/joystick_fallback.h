// The SDL fallback source: buzzer devices only SDL's joystick events can reach (an event device
// the input thread cannot open, a controller SDL reads another way). SDL's joystick subsystem is
// opened only for them: it makes SDL poll every millisecond. SDL takes their events in on the main
// line and without the kernel's time stamps, so every report taken in by one intake gets the
// intake's time: presses of different devices taken in together are one change (a tie), never an
// order by device, and one device's reports keep their order. Devices the input thread reads are
// left to it. Main line.
#pragma once

#include <string>

#include "frontend/sources/source.h"

union SDL_Event;

namespace sources::sdl_joystick {

inline constexpr SourceKind kKind{
    "sdl",           "SDL fallback", "through SDL, no time stamps: presses taken in together are ties",
    Stamps::TakenIn, "button ",      1};

// Opens nothing at start (the frontend opens it when a device wants it); its stop closes it. The
// quiz check lists SDL's joysticks itself, beside the devices the other sources list.
extern const Source kSource;

// Opens SDL's joystick subsystem (once) and takes every device may_take allows (by its path,
// empty for one without).
void fallback_open(bool (*may_take)(const std::string& path));
bool fallback_is_open();
// Looks again for devices it may take (the input thread found another it cannot read).
void fallback_rescan();

// Takes a joystick event; ignores other events.
void fallback_handle_event(const SDL_Event& event);
// The intake is over: its reports go to the merge.
void fallback_end_intake();

// Closes the devices (they are reported removed) and the subsystem.
void fallback_close();

}  // namespace sources::sdl_joystick
