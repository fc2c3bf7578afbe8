#include "pc/dir_index.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "pc/ascii.h"
#include "pc/machine.h"

namespace pc {
namespace {

// What changes a directory's list of names.
constexpr std::uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A stop request is looked at every this many entries while a huge directory is read.
constexpr int kEntriesPerStopPoint = 4096;

struct DirIndex {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    int watch = -1;     // the inotify watch, -1 when the directory is not watched
    bool stale = true;  // read again before use
    std::unordered_map<std::string, std::string> by_lower_name;  // the first in byte order
};

struct Indexes {
    int notify = -2;  // the inotify descriptor; -2 until first needed, -1 when unavailable
    std::unordered_map<std::string, DirIndex> by_path;
};

Indexes g_indexes;

int notify_descriptor() {
    if (g_indexes.notify == -2) g_indexes.notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return g_indexes.notify;
}

std::string lower(const char* text) {
    std::string out = text;
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool same_directory(const DirIndex& index, const struct stat& st) {
    return index.device == st.st_dev && index.inode == st.st_ino && same_time(index.modified, st.st_mtim) &&
           same_time(index.changed, st.st_ctim);
}

void mark_watch_stale(int watch, bool removed) {
    for (auto& [path, index] : g_indexes.by_path) {
        if (index.watch != watch) continue;
        index.stale = true;
        if (removed) index.watch = -1;
    }
}

// Marks stale the indexes whose directory the kernel reported changed since the last look.
void take_in_changes() {
    if (g_indexes.notify < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(g_indexes.notify, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;  // EAGAIN: nothing more
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                for (auto& [path, index] : g_indexes.by_path) index.stale = true;
            } else {
                mark_watch_stale(event.wd, (event.mask & IN_IGNORED) != 0);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

bool watch_in_use(int watch) {
    for (const auto& [path, index] : g_indexes.by_path)
        if (index.watch == watch) return true;
    return false;
}

// Reads the directory into index. The watch is set first, so a change made while it is read
// leaves the index stale rather than wrong.
void read_directory(const std::string& path, DirIndex& index) {
    const int old_watch = index.watch;
    index.watch = notify_descriptor() >= 0 ? ::inotify_add_watch(g_indexes.notify, path.c_str(), kWatchedChanges) : -1;
    if (old_watch >= 0 && old_watch != index.watch && !watch_in_use(old_watch))
        ::inotify_rm_watch(g_indexes.notify, old_watch);
    index.by_lower_name.clear();
    index.stale = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        index.device = st.st_dev;
        index.inode = st.st_ino;
        index.modified = st.st_mtim;
        index.changed = st.st_ctim;
    }
    DIR* d = ::opendir(path.c_str());
    if (d == nullptr) return;
    int entries = 0;
    while (const dirent* entry = ::readdir(d)) {
        auto [it, added] = index.by_lower_name.try_emplace(lower(entry->d_name), entry->d_name);
        if (!added && std::strcmp(entry->d_name, it->second.c_str()) < 0) it->second = entry->d_name;
        if (++entries % kEntriesPerStopPoint == 0) stop_point();
    }
    ::closedir(d);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string match_case_insensitive(const std::string& dir, const std::string& component) {
    const std::string path = dir.empty() ? "." : dir;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    take_in_changes();
    DirIndex& index = g_indexes.by_path[path];
    const std::string key = lower(component.c_str());
    if (!index.stale && same_directory(index, st)) {
        const auto found = index.by_lower_name.find(key);
        if (index.watch >= 0) return found == index.by_lower_name.end() ? std::string() : found->second;
        // Unwatched: only a match that is still there is trusted.
        if (found != index.by_lower_name.end() && exists(dir + found->second)) return found->second;
    }
    read_directory(path, index);
    const auto found = index.by_lower_name.find(key);
    return found == index.by_lower_name.end() ? std::string() : found->second;
}

}  // namespace pc
