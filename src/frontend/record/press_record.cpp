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

std::mutex g_mutex;  // guards everything below; a write to a regular file never waits for a reader
int g_fd = -1;
std::string g_path;
std::string g_opening_line;
bool g_mid_line = false;  // the file ends inside a line whose cut-off end could not be taken back
std::string g_stopped;    // why the record stopped being written whole, "" while it has not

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

// size bytes of data, or as many as the file takes; error is errno of the write that failed.
std::size_t write_all(int fd, const char* data, std::size_t size, int& error) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// A file that ends inside a line (a run killed while it wrote one) gets its line end first, so
// the line appended next is not joined to the broken one.
void end_broken_line(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
    char last = '\n';
    if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
        int error = 0;
        g_mid_line = write_all(fd, "\n", 1, error) != 1;  // else the first line written ends it
    }
}

// The first failure is said once, on the terminal and (through stopped_note) on the host view.
void note_failure_locked(int error) {
    if (!g_stopped.empty()) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char at[16];
    std::strftime(at, sizeof at, "%H:%M:%S", &local);
    g_stopped = std::string("the press record stopped at ") + at + ": " + std::strerror(error);
    std::fprintf(stderr, "%s: %s (%s); the show goes on, and so does the record when it can be written again\n",
                 kMessagePrefix, g_stopped.c_str(), g_path.c_str());
}

// Appends one whole line, or nothing: a line the file took only part of is cut off again, so
// that what follows starts on a line of its own (when even that fails, the next line ends it).
void put_line_locked(const std::string& json) {
    if (g_fd < 0) return;
    std::string text;
    text.reserve(json.size() + 2);
    if (g_mid_line) text += '\n';
    text += json;
    text += '\n';
    const off_t before = ::lseek(g_fd, 0, SEEK_END);
    int error = 0;
    const std::size_t done = write_all(g_fd, text.data(), text.size(), error);
    if (error == 0) {
        g_mid_line = false;
        return;
    }
    if (done > 0) {
        const bool cut_back = before >= 0 && ::ftruncate(g_fd, before) == 0;
        if (!cut_back) g_mid_line = text[done - 1] != '\n';
    }
    note_failure_locked(error);
}

// A record is a regular file: a FIFO nobody reads, a device or a socket would hold the show up
// (or take lines without keeping them). fd is closed when it is refused.
bool regular_file(int fd, std::string& why) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else {
        return true;
    }
    ::close(fd);
    return false;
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
    int fd = -1;
    std::string path;
    if (!options.record_path.empty()) {
        // A file the user named: appended to, so a record is never overwritten. O_RDWR: the
        // last byte is read to mend a line a killed run left half-written. O_NONBLOCK: a FIFO
        // named by mistake is refused at once instead of waiting for a reader.
        path = options.record_path;
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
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
        for (int attempt = 1; fd < 0 && attempt <= kMaxAttempts; ++attempt) {
            path = dir + "/" + file_name(now, attempt);
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    std::string why;
    if (fd < 0) why = std::strerror(errno);
    if (fd < 0 || !regular_file(fd, why)) {
        message = "cannot write the press record '" + path + "': " + why;
        return Open::Failed;
    }
    std::lock_guard lock(g_mutex);
    g_fd = fd;
    g_path = path;
    g_mid_line = false;
    g_stopped.clear();
    end_broken_line(fd);
    if (!g_opening_line.empty()) put_line_locked(g_opening_line);
    return Open::Opened;
}

void close_file() {
    std::lock_guard lock(g_mutex);
    if (g_fd >= 0 && ::close(g_fd) != 0 && errno != EINTR) note_failure_locked(errno);
    g_fd = -1;
    g_path.clear();
}

bool is_open() {
    std::lock_guard lock(g_mutex);
    return g_fd >= 0;
}

std::string stopped_note() {
    std::lock_guard lock(g_mutex);
    return g_stopped;
}

bool stopped() {
    std::lock_guard lock(g_mutex);
    return !g_stopped.empty();
}

int exit_status_after(int status) {
    std::lock_guard lock(g_mutex);
    return status == 0 && !g_stopped.empty() ? kStoppedStatus : status;
}

std::string file_path() {
    std::lock_guard lock(g_mutex);
    return g_path;
}

void write_line(const std::string& json) {
    std::lock_guard lock(g_mutex);
    put_line_locked(json);
}

void set_opening_line(const std::string& json) {
    std::lock_guard lock(g_mutex);
    g_opening_line = json;
    if (!json.empty()) put_line_locked(json);
}

}  // namespace record
