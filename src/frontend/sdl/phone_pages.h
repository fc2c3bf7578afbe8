// Phones as buzzers (frontend/sources/phones/), joined to the rest of the program: this file and its .cpp
// are the one place that knows both. A phone is a device with one button in the buzzer merge; its
// page follows the show through the host view's facts.
#pragma once

#include "cli/command_line.h"
#include "frontend/host_view/host_facts.h"

namespace sdl {

// Boot, before anything runs that needs ending: with --phones, opens the server's socket and
// prints the "phones: URL" lines; the phone source (in the list of sources) then starts it. False
// (a message on stderr) when it cannot listen.
bool phones_open(const cli::Options& options);
// Main line, at the end of each intake of input: when the show's facts changed since the last
// call (their generation), what the pages show is taken from them. Never blocks.
void phones_follow_show(const host_view::Facts& facts);

}  // namespace sdl
