#include "frontend/record/press_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace record {
namespace {

constexpr int kMaxAttempts = 100;  // runs started within one second

std::mutex g_mutex;  // guards the file and the opening line
std::FILE* g_file = nullptr;
std::string g_path;
std::string g_opening_line;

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

// A file that ends inside a line (a run killed while it wrote one) gets its line end first, so
// the line appended next is not joined to the broken one.
void end_broken_line(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
    char last = '\n';
    if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
        const char end = '\n';
        if (::write(fd, &end, 1) != 1) return;  // the first line written says the rest
    }
}

std::FILE* open_fd(int fd) {
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr) ::close(fd);
    return file;
}

void put_line(std::FILE* file, const std::string& json) {
    std::fputs(json.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);
}

}  // namespace

std::string default_dir() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The XDG rule: a relative value is to be ignored.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/quizbell/records";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/quizbell/records";
    return "";
}

std::string file_name(long long seconds, int attempt) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    std::string out = name;
    if (attempt > 1) out += "-" + std::to_string(attempt);
    return out + ".jsonl";
}

Open open_file(const cli::Options& options, bool default_place, std::string& message) {
    close_file();
    if (options.no_record) return Open::Off;
    std::FILE* file = nullptr;
    std::string path;
    if (!options.record_path.empty()) {
        // A file the user named: appended to, so a record is never overwritten. O_RDWR: the
        // last byte is read to mend a line a killed run left half-written.
        path = options.record_path;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) end_broken_line(fd);
        file = open_fd(fd);
        if (file == nullptr) {
            message = "cannot write the press record '" + path + "': " + std::strerror(errno);
            return Open::Failed;
        }
    } else {
        if (!default_place) return Open::Off;
        const std::string dir = default_dir();
        if (dir.empty()) {
            message = "no folder for the press record (neither XDG_STATE_HOME nor HOME is set)";
            return Open::Failed;
        }
        if (!make_dirs(dir)) {
            message = "cannot make the folder of the press record '" + dir + "': " + std::strerror(errno);
            return Open::Failed;
        }
        const long long now = static_cast<long long>(std::time(nullptr));
        for (int attempt = 1; file == nullptr && attempt <= kMaxAttempts; ++attempt) {
            path = dir + "/" + file_name(now, attempt);
            file = open_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
            if (file == nullptr && errno != EEXIST) break;
        }
        if (file == nullptr) {
            message = "cannot write the press record '" + path + "': " + std::strerror(errno);
            return Open::Failed;
        }
    }
    std::lock_guard lock(g_mutex);
    g_file = file;
    g_path = path;
    if (!g_opening_line.empty()) put_line(g_file, g_opening_line);
    return Open::Opened;
}

void close_file() {
    std::lock_guard lock(g_mutex);
    if (g_file != nullptr) std::fclose(g_file);
    g_file = nullptr;
    g_path.clear();
}

bool is_open() {
    std::lock_guard lock(g_mutex);
    return g_file != nullptr;
}

std::string file_path() {
    std::lock_guard lock(g_mutex);
    return g_path;
}

void write_line(const std::string& json) {
    std::lock_guard lock(g_mutex);
    if (g_file != nullptr) put_line(g_file, json);
}

void set_opening_line(const std::string& json) {
    std::lock_guard lock(g_mutex);
    g_opening_line = json;
    if (g_file != nullptr && !json.empty()) put_line(g_file, json);
}

}  // namespace record
