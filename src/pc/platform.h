// The seam between the virtual PC and a frontend. Each frontend (SDL, scripted) defines these
// functions; which one a program gets is decided when it is linked. Only src/pc/ calls them.
#pragma once

#include <cstdint>

#include "pc/clock.h"
#include "pc/equipment.h"
#include "pc/machine.h"
#include "pc/speaker.h"

namespace pc::platform {

// Called once by pc::power_on: reads the command line (the frontend's own positional arguments,
// the options shared), enters the quiz folder and boots the frontend. Returns what to run.
Program boot(int argc, const char* const* argv);

// Takes in the frontend's pending input events (keys, mouse, buzzers, window, signals). Never blocks.
void poll_events();

// Called at the main line's stop points, between the steps of long work (pc::stop_point): takes in
// what would end the program (the window closed, Ctrl+C) without waiting, so that a stop is seen
// within a step. Input taken in meanwhile keeps its order. The scripted frontend does nothing:
// its virtual time stands still during such work, so no timed input can fall due.
void take_in_stop_requests();

// Yields the main line until input arrives, or deadline_ms on the platform's clock (clock_ms;
// kNoDeadline for none) at the latest: a deadline that has passed ends the wait at once. A frontend may end the wait
// sooner for deadlines of its own (a frame, the cursor's blink, the next calendar second once the program read the
// calendar), and right after input came it does not block at all: the pass that takes the input in runs through. A stop
// request (pc::request_stop, from a signal handler too) is seen by the caller right after, so the wait must end at once
// for it (the SDL frontend's input thread wakes the main line on a signal). The scripted frontend counts every such
// wait as 1 virtual millisecond, whatever its deadline.
void wait_for_input(std::int64_t deadline_ms);

// Lets ms milliseconds pass (the speaker's pause); input events keep being taken in meanwhile.
void pause(int ms);

// Milliseconds since boot on the frontend's clock (real or virtual): the clock animations play by.
std::int64_t clock_ms();

// Calendar time in whole seconds since the epoch (real, or virtual from a fixed time of day).
std::int64_t calendar_seconds();

// The program takes over the console: the frontend opens its display. Returns false (after its own
// message on stderr) when it has none to open.
bool open_display();

// The speaker: a tone of freq_hz, or silence for 0 (cue None); cue says which of the show's
// signals the tone is.
void speaker(int freq_hz, ToneCue cue);

// A colour was sent to the overscan (border) register.
void border_sent(std::uint8_t colour);

// A video mode was set.
void mode_set(int mode);

// What this frontend can use for the show (buzzers, sound, LEDs; the font is pc's own), looked at
// without opening a window.
Equipment survey_equipment();

// The program opened or tested a file, by the name it gave.
void file_event(const char* dos_name, bool ok);

// The program is ending: the exit routines have run (status as in pc::exit_status). Stops what the
// frontend runs (threads, display) before the program's data goes away.
void shutdown();

}  // namespace pc::platform
