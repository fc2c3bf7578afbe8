// quizbell --test-buzzers: a live list of buzzer presses in the terminal (device, button, the
// game-port line it maps to, the time since the previous press) until Ctrl+C, with no window and
// no show, so a host can try every buzzer before the night.
#pragma once

namespace sdl {

// Runs the list until SIGINT, SIGTERM or SIGHUP; returns the exit status (0, or 1 when the
// buzzers cannot be read at all). Call at boot, with SDL's event subsystem up.
int run_buzzer_test();

}  // namespace sdl
