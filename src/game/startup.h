// Program entry and start-up, and the shutdown routine it registers.
#pragma once

inline constexpr const char* kConfigFileName = "QUIZBELL.INI";

// Start-up through the end of the game; the result is the program's exit status (1 for a refused
// start, 0 after the credits).
int run_program();

// The exit routine: LEDs off, text mode back, border black, white text, cursor back.
void restore_console();
