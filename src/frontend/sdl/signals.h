// SIGINT, SIGTERM and SIGHUP end the program through its exit routines: the handler only asks
// the main line to stop (status 128 + the signal), which it does at its next input query.
#pragma once

namespace sdl {

void install_signal_handlers();

}  // namespace sdl
