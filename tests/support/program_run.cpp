#include "support/program_run.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/stop_run.h"

namespace qbtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quizbell-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& relative, const std::string& bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

namespace {

// In the forked child: stdout and stderr into the pipes, then the program in dir. Never returns.
[[noreturn]] void exec_in(const std::filesystem::path& dir, const std::string& exe,
                          const std::vector<std::string>& args, const int (&out_fds)[2], const int (&err_fds)[2]) {
    ::dup2(out_fds[1], STDOUT_FILENO);
    ::dup2(err_fds[1], STDERR_FILENO);
    for (const int fd : {out_fds[0], out_fds[1], err_fds[0], err_fds[1]}) ::close(fd);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // No display for these runs: start-up must get through its refusals without one.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    use_leak_suppressions();
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
}

// Reads the child's stdout and stderr to their ends, into out and err. Both pipes at once: a child
// that fills one while the test reads the other must not stall.
void read_both(int out_fd, int err_fd, std::string& out, std::string& err) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    std::array<char, 4096> buffer{};
    for (int open = 2; open > 0;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                into[i]->append(buffer.data(), static_cast<std::size_t>(n));
                // What the program says on stderr (a sanitizer's report too) stays in sight.
                if (i == 1) std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), stderr);
                continue;
            }
            ::close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
}

}  // namespace

RunResult run_in(const std::filesystem::path& dir, const std::string& exe, const std::vector<std::string>& args) {
    int out_fds[2], err_fds[2];
    if (::pipe(out_fds) != 0 || ::pipe(err_fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) exec_in(dir, exe, args, out_fds, err_fds);
    ::close(out_fds[1]);
    ::close(err_fds[1]);
    RunResult result;
    read_both(out_fds[0], err_fds[0], result.out, result.err);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult run_script(const TempDir& dir, const std::string& script_text, const std::vector<std::string>& options) {
    dir.write("test.script", script_text);
    std::vector<std::string> args = options;
    args.push_back((dir.path() / "test.script").string());
    args.push_back((dir.path() / "test.log").string());
    RunResult result = run_in(dir.path(), executable("QB_SCRIPTED"), args);
    result.log = dir.read("test.log");
    return result;
}

std::string executable(const char* variable) {
    if (const char* value = std::getenv(variable)) return value;
    return std::string(variable) == "QB_SDL" ? QB_SDL_PATH : QB_SCRIPTED_PATH;
}

}  // namespace qbtest
