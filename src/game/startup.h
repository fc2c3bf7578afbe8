// Program entry and start-up, and the shutdown routine it registers.
#pragma once

inline constexpr const char* kConfigFileName = "QUIZBELL.INI";

// Start-up's first steps, shared with the quiz check: text mode, the banner, QUIZBELL.INI, then the
// tests of the game port, the mouse, the error count and the contestants, stopping at the first
// that refuses (its message printed). True when start-up refuses to go on.
bool start_up_refuses();

// Start-up through the end of the game; the result is the program's exit status (1 for a refused
// start, 0 after the credits).
int run_program();

// The exit routine: LEDs off, text mode back, border black, white text, cursor back.
void restore_console();
