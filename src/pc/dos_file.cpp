#include "pc/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "pc/dir_index.h"
#include "pc/machine.h"
#include "pc/platform.h"

namespace pc {
namespace {

constexpr std::size_t kReadStepBytes = std::size_t{256} * 1024;

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// 0 when st is a regular file; else the errno that tells what it is.
int regular_file_error(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : EACCES;
}

// 0 when path can be stat'ed (st filled), else its errno.
int stat_error(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0 ? 0 : errno; }

// Where the path's first component starts; the root goes into result when the name starts from
// it. A drive letter names the root; "C:NAME" (no slash) is read as "/NAME" too.
std::size_t start_at_root(const std::string& name, std::string& result) {
    const bool has_drive = name.size() >= 2 && name[1] == ':' &&
                           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    std::size_t pos = has_drive ? 2 : 0;
    if (has_drive || (!name.empty() && name[0] == '/')) {
        result.push_back('/');
        while (pos < name.size() && name[pos] == '/') ++pos;
    }
    return pos;
}

// Appends one component to the directory path in result, as the directory spells it when it does
// not exist as written.
void append_component(std::string& result, const std::string& component) {
    const std::size_t dir_length = result.size();
    result.append(component);
    if (component == "." || component == ".." || exists(result)) return;
    const std::string match = match_case_insensitive(result.substr(0, dir_length), component);
    if (!match.empty()) result.replace(dir_length, std::string::npos, match);
}

}  // namespace

std::string resolve_dos_path(const char* dos_name) {
    std::string name = dos_name == nullptr ? "" : dos_name;
    for (char& c : name)
        if (c == '\\') c = '/';
    std::string result;
    std::size_t pos = start_at_root(name, result);
    while (pos <= name.size()) {
        std::size_t end = name.find('/', pos);
        if (end == std::string::npos) end = name.size();
        const std::string component = name.substr(pos, end - pos);
        if (!component.empty()) {
            append_component(result, component);
            if (end < name.size()) result.push_back('/');
        }
        if (end == name.size()) break;
        pos = end + 1;
    }
    return result;
}

int dos_access_read(const char* dos_name) {
    stop_point();
    const std::string path = resolve_dos_path(dos_name);
    struct stat st {};
    int error = path.empty() ? ENOENT : ::access(path.c_str(), R_OK) != 0 ? errno : stat_error(path, st);
    if (error == 0) error = regular_file_error(st);
    platform::file_event(dos_name == nullptr ? "" : dos_name, error == 0);
    errno = error;
    return error;
}

DosFile::~DosFile() { (void)close(); }

bool DosFile::open(const char* dos_name) {
    (void)close();
    const std::string path = resolve_dos_path(dos_name);
    struct stat st {};
    int error = path.empty() ? ENOENT : stat_error(path, st);
    if (error == 0) error = regular_file_error(st);
    if (error == 0) {
        // Non-blocking, so that a FIFO put in its place since the stat cannot hold the open up;
        // what was opened is checked again.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        error = fd_ < 0 ? errno : ::fstat(fd_, &st) != 0 ? errno : regular_file_error(st);
        if (error != 0) (void)close();
    }
    length_ = error == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    modified_ns_ = error == 0 ? static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
    offset_ = 0;
    failed_ = false;
    platform::file_event(dos_name == nullptr ? "" : dos_name, error == 0);
    errno = error;
    return error == 0;
}

std::size_t DosFile::read(void* bytes, std::size_t count) {
    stop_point();
    if (fd_ < 0) return 0;
    auto* to = static_cast<unsigned char*>(bytes);
    std::size_t done = 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, length_ - offset_));
    while (done < count) {
        if (done > 0) stop_point();
        const std::size_t step = std::min(count - done, kReadStepBytes);
        const ssize_t got = ::read(fd_, to + done, step);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed_ = true;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
        offset_ += static_cast<std::uint64_t>(got);
    }
    return done;
}

bool DosFile::close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    length_ = 0;
    modified_ns_ = 0;
    return ok;
}

}  // namespace pc
