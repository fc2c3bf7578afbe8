#include "frontend/sdl/press_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>


namespace sdl {
namespace {

constexpr int kMaxAttempts = 100;  // runs started within one second

std::mutex g_mutex;  // guards the file
std::FILE* g_file = nullptr;
std::string g_path;

// mkdir -p, each new folder private to the user (the records name the show's contestants' presses).
bool make_dirs(const std::string& dir) {
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::FILE* open_fd(int fd) {
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr) ::close(fd);
    return file;
}

}  // namespace

std::string default_record_dir() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The XDG rule: a relative value is to be ignored.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/quizbell/records";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/quizbell/records";
    return "";
}

std::string record_file_name(long long seconds, int attempt) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    std::string out = name;
    if (attempt > 1) out += "-" + std::to_string(attempt);
    return out + ".jsonl";
}

RecordOpen record_open(const pc::Options& options, std::string& message) {
    record_close();
    if (options.no_record) return RecordOpen::Off;
    std::FILE* file = nullptr;
    std::string path;
    if (!options.record_path.empty()) {
        // A file the user named: appended to, so a record is never overwritten.
        path = options.record_path;
        file = open_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
        if (file == nullptr) {
            message = "cannot write the press record '" + path + "': " + std::strerror(errno);
            return RecordOpen::Failed;
        }
    } else {
        const std::string dir = default_record_dir();
        if (dir.empty()) {
            message = "no folder for the press record (neither XDG_STATE_HOME nor HOME is set)";
            return RecordOpen::Failed;
        }
        if (!make_dirs(dir)) {
            message = "cannot make the folder of the press record '" + dir + "': " + std::strerror(errno);
            return RecordOpen::Failed;
        }
        const long long now = static_cast<long long>(std::time(nullptr));
        for (int attempt = 1; file == nullptr && attempt <= kMaxAttempts; ++attempt) {
            path = dir + "/" + record_file_name(now, attempt);
            file = open_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
            if (file == nullptr && errno != EEXIST) break;
        }
        if (file == nullptr) {
            message = "cannot write the press record '" + path + "': " + std::strerror(errno);
            return RecordOpen::Failed;
        }
    }
    std::lock_guard lock(g_mutex);
    g_file = file;
    g_path = path;
    return RecordOpen::Opened;
}

void record_close() {
    std::lock_guard lock(g_mutex);
    if (g_file != nullptr) std::fclose(g_file);
    g_file = nullptr;
    g_path.clear();
}

bool record_is_open() {
    std::lock_guard lock(g_mutex);
    return g_file != nullptr;
}

std::string record_path() {
    std::lock_guard lock(g_mutex);
    return g_path;
}

void record_line(const std::string& json) {
    std::lock_guard lock(g_mutex);
    if (g_file == nullptr) return;
    std::fputs(json.c_str(), g_file);
    std::fputc('\n', g_file);
    std::fflush(g_file);
}

}  // namespace sdl
