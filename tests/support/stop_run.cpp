#include "support/stop_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace qbtest {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A thread of pid other than its main one, or pid itself when it has none.
pid_t other_thread(pid_t pid) {
    pid_t found = pid;
    if (DIR* tasks = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
        while (const dirent* entry = ::readdir(tasks)) {
            const long tid = std::strtol(entry->d_name, nullptr, 10);
            if (tid > 0 && tid != pid) found = static_cast<pid_t>(tid);
        }
        ::closedir(tasks);
    }
    return found;
}

// waitpid without blocking; true when the child has ended.
bool reaped(pid_t pid, int& status) { return ::waitpid(pid, &status, WNOHANG) == pid; }

}  // namespace

void use_leak_suppressions() {
    const std::string options = std::string("suppressions=") + QB_LSAN_SUPPRESSIONS;
    ::setenv("LSAN_OPTIONS", options.c_str(), 1);
}

StopResult run_and_stop(const std::filesystem::path& dir, const std::string& exe, const StopPlan& plan) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe_fds[1], STDOUT_FILENO);
        const int null_fd = ::open("/dev/null", O_WRONLY);
        ::dup2(null_fd, STDERR_FILENO);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        use_leak_suppressions();
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    StopResult result;
    std::thread reader;
    if (plan.read_stdout) {
        reader = std::thread([&result, fd = pipe_fds[0]] {
            std::array<char, 4096> buffer{};
            ssize_t n = 0;
            while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
                result.out.append(buffer.data(), static_cast<std::size_t>(n));
        });
    }
    const Clock::time_point start = Clock::now();
    int status = 0;
    bool ended = false;
    while (!(ended = reaped(pid, status)) && ms_since(start) < plan.signal_after_ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Clock::time_point from = start;
    if (ended) {
        result.ended_before_signal = true;
    } else {
        from = Clock::now();
        if (plan.to_other_thread)
            ::syscall(SYS_tgkill, pid, other_thread(pid), plan.signal_number);
        else
            ::kill(pid, plan.signal_number);
        while (!(ended = reaped(pid, status)) && ms_since(from) < plan.limit_ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ended) {
        result.end_ms = ms_since(from);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    if (reader.joinable()) reader.join();
    ::close(pipe_fds[0]);
    return result;
}

}  // namespace qbtest
