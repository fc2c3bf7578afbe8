// What the benchmarks that drive the real program (and the floor programs beside it) share:
// starting processes, a virtual X server, and what a process costs from /proc (every thread's
// context switches and CPU time).
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stats.h"
#include "support/record_follow.h"

namespace bench {

// CLOCK_MONOTONIC in microseconds: the program's own clock, that of its trace and record.
using qbtest::now_us;

inline bool on_path(const char* tool) {
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Starts args (the program found on PATH) with stdout and stderr to the files named.
inline pid_t spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o >= 0) dup2(o, 1);
        if (e >= 0) dup2(e, 2);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Runs args to its end, its output thrown away.
inline void run(const std::vector<std::string>& args) {
    const pid_t pid = spawn(args, "/dev/null", "/dev/null");
    int status = 0;
    waitpid(pid, &status, 0);
}

// Ends a process this benchmark started, and waits for it.
inline void end_process(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Sums over a process's threads: context switches (each a wake-up from a wait, or a
// preemption) and nanoseconds on a CPU.
struct ThreadTotals {
    long long switches = 0;
    long long main_switches = 0;
    long long cpu_ns = 0;
};

inline ThreadTotals thread_totals(pid_t pid) {
    ThreadTotals totals;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return totals;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + entry->d_name;
        long long switches = 0;
        for (const std::string& line : lines_of(read_file(task + "/status")))
            if (line.find("ctxt_switches:") != std::string::npos)
                switches += std::strtoll(line.c_str() + line.find(':') + 1, nullptr, 10);
        totals.switches += switches;
        if (std::to_string(pid) == entry->d_name) totals.main_switches = switches;
        totals.cpu_ns += std::strtoll(read_file(task + "/schedstat").c_str(), nullptr, 10);
    }
    closedir(dir);
    return totals;
}

// What a process cost over one interval of waiting.
struct Cost {
    double wakeups_per_s = 0;
    double main_line_wakeups_per_s = 0;
    double cpu_percent = 0;
};

inline Cost measure_cost(pid_t pid, double seconds) {
    const ThreadTotals before = thread_totals(pid);
    const std::int64_t start = now_us();
    ::usleep(static_cast<useconds_t>(seconds * 1e6));
    const ThreadTotals after = thread_totals(pid);
    const double elapsed = static_cast<double>(now_us() - start) / 1e6;
    return {static_cast<double>(after.switches - before.switches) / elapsed,
            static_cast<double>(after.main_switches - before.main_switches) / elapsed,
            100.0 * static_cast<double>(after.cpu_ns - before.cpu_ns) / (elapsed * 1e9)};
}

// A virtual X server on the first free display, 1024 x 768; DISPLAY is set to it. Empty error()
// when it answers.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (!on_path("Xvfb") || !on_path("xdotool")) {
            error_ = "Xvfb or xdotool is not installed";
            return;
        }
        int n = 99;
        while (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0 ||
               access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0)
            ++n;
        const std::string display = ":" + std::to_string(n);
        pid_ = spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "/dev/null", "/dev/null");
        setenv("DISPLAY", display.c_str(), 1);
        for (int tries = 0; tries < 50; ++tries) {
            if (std::system("xdotool getdisplaygeometry >/dev/null 2>&1") == 0) return;
            ::usleep(100000);
        }
        error_ = "Xvfb did not start";
    }
    ~VirtualDisplay() { end_process(pid_); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& error() const { return error_; }

private:
    std::string error_;
    pid_t pid_ = -1;
};

// What a benchmark that drives the program needs before it starts: the virtual display up,
// ImageMagick's convert to make its pictures, and a scratch folder of its own (under /tmp, kept
// when QB_BENCH_KEEP is set). The folder's path, or empty with error saying what is missing.
inline std::string program_folder(const VirtualDisplay& display, std::string& error) {
    if (!display.error().empty()) {
        error = display.error();
        return {};
    }
    if (!on_path("convert")) {
        error = "ImageMagick's convert is not installed";
        return {};
    }
    char pattern[] = "/tmp/quizbell-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error = "no temporary folder";
        return {};
    }
    return pattern;
}

}  // namespace bench
