#include "pc/dos_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <unordered_map>
#include <vector>

#include "pc/ascii.h"
#include "pc/host.h"

namespace pc {
namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A directory's entries by lower-cased name (the first in byte order for each), kept until the
// directory changes: matching a component then costs one stat, not a scan of the directory.
struct DirIndex {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    std::unordered_map<std::string, std::string> by_lower_name;
};

std::string lower(const char* text) {
    std::string out = text;
    for (char& c : out) c = pc::ascii_lower(c);
    return out;
}

DirIndex scan(const std::string& path, const struct stat& st) {
    DirIndex index{st.st_dev, st.st_ino, st.st_mtim, {}};
    if (DIR* d = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(d)) {
            auto [it, added] = index.by_lower_name.try_emplace(lower(entry->d_name), entry->d_name);
            if (!added && std::strcmp(entry->d_name, it->second.c_str()) < 0) it->second = entry->d_name;
        }
        ::closedir(d);
    }
    return index;
}

// The entry of dir whose name equals component ignoring case; the first in byte order when
// several do. Empty when none does. A miss, or a match that has gone, scans again: a directory
// changed twice within one tick of its modification time keeps its time.
std::string match_case_insensitive(const std::string& dir, const std::string& component) {
    static std::unordered_map<std::string, DirIndex> cache;
    const std::string path = dir.empty() ? "." : dir;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    DirIndex& index = cache[path];
    const bool same = index.device == st.st_dev && index.inode == st.st_ino &&
                      index.modified.tv_sec == st.st_mtim.tv_sec && index.modified.tv_nsec == st.st_mtim.tv_nsec;
    const std::string key = lower(component.c_str());
    if (same) {
        const auto found = index.by_lower_name.find(key);
        if (found != index.by_lower_name.end() && exists(dir + found->second)) return found->second;
    }
    index = scan(path, st);
    const auto found = index.by_lower_name.find(key);
    return found == index.by_lower_name.end() ? std::string() : found->second;
}

}  // namespace

std::string resolve_dos_path(const char* dos_name) {
    std::string name = dos_name == nullptr ? "" : dos_name;
    for (char& c : name)
        if (c == '\\') c = '/';
    std::string result;
    std::size_t pos = 0;
    const bool has_drive = name.size() >= 2 && name[1] == ':' &&
                           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    // A drive letter names the root; "C:NAME" (no slash) is read as "/NAME" too.
    if (has_drive) pos = 2;
    if (has_drive || (!name.empty() && name[0] == '/')) {
        result.push_back('/');
        while (pos < name.size() && name[pos] == '/') ++pos;
    }
    while (pos <= name.size()) {
        std::size_t end = name.find('/', pos);
        if (end == std::string::npos) end = name.size();
        const std::string component = name.substr(pos, end - pos);
        if (!component.empty()) {
            const std::size_t dir_length = result.size();
            result.append(component);
            if (component != "." && component != ".." && !exists(result)) {
                const std::string match = match_case_insensitive(result.substr(0, dir_length), component);
                if (!match.empty()) result.replace(dir_length, std::string::npos, match);
            }
            if (end < name.size()) result.push_back('/');
        }
        if (end == name.size()) break;
        pos = end + 1;
    }
    return result;
}

int dos_access_read(const char* dos_name) {
    const std::string path = resolve_dos_path(dos_name);
    int error = 0;
    if (path.empty()) {
        error = ENOENT;
    } else if (::access(path.c_str(), R_OK) != 0) {
        error = errno;
    } else {
        struct stat st {};
        // A directory passes the access test but cannot be read as a file.
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) error = EISDIR;
    }
    host::file_event(dos_name == nullptr ? "" : dos_name, error == 0);
    errno = error;
    return error;
}

std::FILE* dos_fopen(const char* dos_name, const char* mode) {
    const std::string path = resolve_dos_path(dos_name);
    // "t" means nothing on Linux; the C library accepts and ignores it only in some builds.
    std::string host_mode;
    for (const char* m = mode; *m != '\0'; ++m)
        if (*m != 't') host_mode += *m;
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), host_mode.c_str());
    const int error = file == nullptr ? (path.empty() ? ENOENT : errno) : 0;
    host::file_event(dos_name == nullptr ? "" : dos_name, file != nullptr);
    errno = error;
    return file;
}

long dos_file_length(std::FILE* file) {
    if (file == nullptr) return -1;
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return length;
}

}  // namespace pc
