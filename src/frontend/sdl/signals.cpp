#include "frontend/sdl/signals.h"

#include <csignal>
#include <initializer_list>

#include "frontend/linux_input/input_thread.h"
#include "pc/machine.h"

namespace sdl {
namespace {

constexpr int kSignalStatusBase = 128;

// The input thread wakes the main line, which may be blocked waiting for input.
void on_signal(int signal_number) {
    pc::request_stop(kSignalStatusBase + signal_number);
    linux_input::input_wake_async();
}

}  // namespace

void install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

}  // namespace sdl
