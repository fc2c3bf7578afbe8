// The virtual PC as a whole: power on, the program's end, and the console take-over.
#pragma once

namespace pc {

// Boots the machine for the program: reads the command line (pc/command_line.h; --help, --version
// and mistakes end the process here, with status 0 or 2), changes to the quiz folder it names and
// boots the frontend chosen at link time. Called once, first thing in main.
void power_on(int argc, char** argv);

// Registers a routine to run at program exit; routines run newest first (the C library's rule).
void at_exit(void (*routine)());

// Ends the program through its exit routines with the given status. Never returns.
[[noreturn]] void exit_program(int status);

// The status passed to exit_program, and whether the end was asked for from outside (a signal, the
// window's close button, a script's stop) rather than by the program itself.
int exit_status();
bool exit_was_requested();

// Asks the main line to end the program through its exit routines at its next input query or
// stop point. Async-signal-safe: it only stores to atomics.
void request_stop(int status);

// Ends the program through its exit routines (status as given to request_stop) when a stop has
// been requested; otherwise returns at once. Every input query calls it after taking in events.
void stop_if_requested();

// A stop point of the main line's long work (reading a file, drawing a long text, loading a big
// configuration): the frontend takes in what would end the program (its window closed, Ctrl+C;
// host::take_in_stop_requests), then stop_if_requested. Costs well under a microsecond, so loops
// may call it every step of a few kilobytes.
void stop_point();

// Called by start-up when it takes over the console for the game: the console output stops going to
// the process's stdout, the font is loaded and the frontend opens its display. A missing font or
// display is a message on stderr, and the program ends through its exit routines.
void take_over_console();

}  // namespace pc
