#include "pc/machine.h"

#include <poll.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/console_out.h"
#include "pc/font.h"
#include "pc/platform.h"

namespace pc {
namespace {

std::atomic<int> g_exit_status{0};
std::atomic<bool> g_stop_requested{false};
std::atomic<bool> g_exit_requested{false};
std::atomic<int> g_requested_status{0};
bool g_taken_over = false;

void shutdown_frontend() { platform::shutdown(); }

// An end asked for from outside must not wait for a reader that has stopped reading (a full
// pipe, a terminal held with Ctrl+S): what stdout cannot take now is dropped.
void drop_output_stdout_cannot_take() {
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    if (::poll(&out, 1, 0) == 0) __fpurge(stdout);
}

}  // namespace

Program power_on(int argc, char** argv) {
    const Program program = platform::boot(argc, argv);
    // Registered before any routine of the program, so it runs after all of them: the frontend
    // stops its threads and display only once the program has restored the console.
    std::atexit(shutdown_frontend);
    return program;
}

void at_exit(void (*routine)()) { std::atexit(routine); }

void exit_program(int status) {
    g_exit_status.store(status);
    if (g_exit_requested.load()) drop_output_stdout_cannot_take();
    std::fflush(stdout);
    std::exit(status);
}

int exit_status() { return g_exit_status.load(); }
bool exit_was_requested() { return g_exit_requested.load(); }

void request_stop(int status) {
    g_requested_status.store(status);
    g_stop_requested.store(true);
}

void stop_if_requested() {
    if (g_stop_requested.exchange(false)) {
        g_exit_requested.store(true);
        exit_program(g_requested_status.load());
    }
}

void stop_point() {
    platform::take_in_stop_requests();
    stop_if_requested();
}

void take_over_console() {
    if (g_taken_over) return;
    std::fflush(stdout);
    std::string message;
    if (!load_font(message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        exit_program(1);
    }
    if (!platform::open_display()) exit_program(1);
    console_stop_passthrough();
    g_taken_over = true;
}

}  // namespace pc
