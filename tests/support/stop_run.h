// Runs a built executable and ends it with a signal, timing how long it takes to go.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>

namespace qbtest {

struct StopPlan {
    int signal_after_ms = 300;  // from the start
    int signal_number = SIGTERM;
    bool to_other_thread = false;  // to a thread of the process that is not its main line
    bool read_stdout = true;       // false: stdout is a pipe nobody reads (it fills up)
    int limit_ms = 5000;           // from the signal; then the process is killed
};

struct StopResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    bool ended_before_signal = false;
    double end_ms = -1;  // start (if it ended first) or signal to exit; -1 when killed
    std::string out;     // stdout, when read
};

// Runs exe with no arguments in dir, without a display, and follows plan. The process is
// always gone when this returns.
StopResult run_and_stop(const std::filesystem::path& dir, const std::string& exe, const StopPlan& plan);

// Sets LSAN_OPTIONS so that a sanitizer build of the SDL program checks for leaks with the
// suppressions for system libraries (tests/sanitizers/lsan_suppressions.txt). For a child, before exec.
void use_leak_suppressions();

}  // namespace qbtest
