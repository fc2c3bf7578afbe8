// SIGINT, SIGTERM and SIGHUP end the program through its exit routines: the handler only asks
// the main line to stop (status 128 + the signal), which it does at its next input query or stop
// point. A system call the main line is blocked in is interrupted, not restarted.
#pragma once

namespace linux_system {

// Called once, on the main line.
void install_signal_handlers();

}  // namespace linux_system
