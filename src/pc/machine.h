// The virtual PC as a whole: power on, the program's end, and the console take-over.
#pragma once

namespace pc {

// What the program is asked to run.
enum class Program : unsigned char {
    Show,   // the quiz show
    Check,  // check the quiz and end, no window
};

// Boots the machine for the program: the frontend chosen at link time reads the command line (its
// --help, --version and mistakes end the process there), enters the quiz folder and boots. Called
// once, first thing in main.
Program power_on(int argc, char** argv);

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
// platform::take_in_stop_requests), then stop_if_requested. Costs well under a microsecond, so loops
// may call it every step of a few kilobytes.
void stop_point();

// Called by start-up when it takes over the console for the game: the console output stops going to
// the process's stdout, the font is loaded and the frontend opens its display. A missing font or
// display is a message on stderr, and the program ends through its exit routines.
void take_over_console();

}  // namespace pc
