// The quiz check (quizbell --check): start-up's reading of QUIZBELL.INI with its own messages,
// then what start-up does not look at: every listed file judged as the show would take it, and
// what the machine offers the show (buzzers, sound and the host's own sounds, keyboard LEDs, the
// font). Opens no window.
#pragma once

// Prints the check on the console (the terminal, since the console is never taken over). Gives
// the exit status: 0 when the quiz will run as written (start-up goes on, every listed file shows
// as intended, each of the host's sounds found (--sounds) can be played and the font is there), 1
// otherwise. The buzzers, the sound and the LEDs are
// reported without changing the status: the show runs without them.
int run_quiz_check();
