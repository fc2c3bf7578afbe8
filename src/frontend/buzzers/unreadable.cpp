#include "frontend/buzzers/unreadable.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include "pc/ascii.h"

namespace buzzers {
namespace {

struct Unreadable {
    std::mutex mutex;                // guards paths
    std::vector<std::string> paths;  // every event device found that cannot be read
    std::atomic<bool> fallback_wanted{false};
    std::atomic<void (*)()> wake{nullptr};
};

Unreadable g_unreadable;

// The device's own name, from sysfs, which anyone may read.
std::string sysfs_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::ifstream in("/sys/class/input/" + path.substr(slash == std::string::npos ? 0 : slash + 1) + "/device/name");
    std::string name;
    std::getline(in, name);
    return name;
}

// Whether SDL could open the node at path: it opens the same node, so where this fails its
// joystick events never come either.
bool sdl_can_open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool is_event_node_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.rfind("event", 0) == 0;
}

}  // namespace

void unreadable_reset(void (*wake)()) {
    g_unreadable.wake.store(wake);
    g_unreadable.fallback_wanted.store(false);
    std::lock_guard lock(g_unreadable.mutex);
    g_unreadable.paths.clear();
}

void unreadable_found(const std::vector<sources::UnreadableDevice>& devices) {
    std::string text = devices.size() == 1 ? "QuizBell: a buzzer cannot be read with time stamps:\n"
                                           : "QuizBell: these buzzers cannot be read with time stamps:\n";
    std::size_t sdl_opens = 0;
    {
        std::lock_guard lock(g_unreadable.mutex);
        for (const sources::UnreadableDevice& d : devices) {
            g_unreadable.paths.push_back(d.path);
            if (sdl_can_open(d.path)) ++sdl_opens;
            const std::string name = pc::terminal_text(sysfs_name(d.path));
            text += "  " + pc::terminal_text(d.path) + (name.empty() ? "" : " (" + name + ")") + ": " + d.why + ": " +
                    std::strerror(d.error) + "\n";
        }
    }
    const bool one = devices.size() == 1;
    if (sdl_opens == devices.size())
        text += std::string("  SDL reads ") + (one ? "it" : "them") +
                " instead, where presses taken in together count as ties.";
    else if (sdl_opens == 0)
        text += std::string("  SDL cannot open ") + (one ? "it" : "them") + " either: " + (one ? "its" : "their") +
                " presses are lost.";
    else
        text +=
            "  SDL reads those it can open instead, where presses taken in together count as ties; the presses "
            "of the others are lost.";
    text += " The manual's chapter on buzzers says how to give QuizBell access (a udev rule).\n";
    std::fputs(text.c_str(), stderr);
    if (sdl_opens == 0) return;
    g_unreadable.fallback_wanted.store(true);
    if (void (*wake)() = g_unreadable.wake.load()) wake();
}

bool take_fallback_wanted() { return g_unreadable.fallback_wanted.exchange(false); }

bool may_fall_back(const std::string& path) {
    if (path.empty() || !is_event_node_path(path)) return true;
    std::lock_guard lock(g_unreadable.mutex);
    return std::find(g_unreadable.paths.begin(), g_unreadable.paths.end(), path) != g_unreadable.paths.end() &&
           !sources::reads_path(path);
}

}  // namespace buzzers
