#include "frontend/linux_system/signals.h"

#include <pthread.h>

#include <csignal>
#include <initializer_list>

#include "frontend/sources/input_thread.h"
#include "pc/machine.h"

namespace linux_system {
namespace {

constexpr int kSignalStatusBase = 128;

pthread_t g_main_line;

// The kernel gives a process's signal to any thread that does not block it. Handled on another
// thread, it is sent on to the main line, so that a system call the main line is blocked in
// returns (EINTR) and the main line reaches its next stop point. SDL's wait for events goes on
// waiting through EINTR, so the input thread also wakes the main line with an event.
void on_signal(int signal_number) {
    pc::request_stop(kSignalStatusBase + signal_number);
    sources::input_wake_async();
    if (pthread_equal(pthread_self(), g_main_line) == 0) pthread_kill(g_main_line, signal_number);
}

}  // namespace

void install_signal_handlers() {
    g_main_line = pthread_self();
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked call (a write to a full pipe, a terminal held with Ctrl+S) must
    // give up so the stop can take effect.
    action.sa_flags = 0;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

}  // namespace linux_system
