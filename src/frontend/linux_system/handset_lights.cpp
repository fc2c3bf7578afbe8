#include "frontend/linux_system/handset_lights.h"

#include <fcntl.h>
#include <glob.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace linux_system {
namespace {

constexpr int kHandsets = 4;
// The sets' USB ids as hidraw's uevent gives them (bus 0003, vendor 054c).
const char* const kSetIds[] = {"HID_ID=0003:0000054C:00000002", "HID_ID=0003:0000054C:00001000"};

// Where the lights are: the kernel's four LED folders, or a hidraw node.
struct Place {
    std::array<std::string, kHandsets> leds;  // /sys/class/leds/X::buzzK, all or none
    std::string hidraw;                       // /dev/hidrawN
    bool found() const { return !leds[0].empty() || !hidraw.empty(); }
};

std::vector<std::string> glob_paths(const std::string& pattern) {
    std::vector<std::string> out;
    glob_t found{};
    if (::glob(pattern.c_str(), 0, nullptr, &found) == 0)
        for (std::size_t i = 0; i < found.gl_pathc; ++i) out.emplace_back(found.gl_pathv[i]);
    globfree(&found);
    return out;
}

Place find_place() {
    Place place;
    // One set: the first whose four lights are all there.
    for (const std::string& first : glob_paths("/sys/class/leds/*::buzz1")) {
        const std::string prefix = first.substr(0, first.size() - 1);
        bool all = true;
        for (int k = 0; k < kHandsets; ++k) {
            place.leds[static_cast<std::size_t>(k)] = prefix + std::to_string(k + 1);
            all = all && ::access(place.leds[static_cast<std::size_t>(k)].c_str(), F_OK) == 0;
        }
        if (all) return place;
        place.leds = {};
    }
    for (const std::string& uevent : glob_paths("/sys/class/hidraw/hidraw*/device/uevent")) {
        std::ifstream in(uevent);
        for (std::string line; std::getline(in, line);)
            for (const char* id : kSetIds)
                if (line == id) {
                    const std::string dir = uevent.substr(0, uevent.size() - std::strlen("/device/uevent"));
                    place.hidraw = "/dev/" + dir.substr(dir.rfind('/') + 1);
                    return place;
                }
    }
    return place;
}

// Sets the four lights (bit k: handset k+1 lit), those of the kernel's LEDs that differ from
// before only (each write is a report to the set and a wait for its answer); 0, or the errno of
// the write that failed.
int write_lights(const Place& place, unsigned lit, unsigned before, bool before_known) {
    if (!place.leds[0].empty()) {
        for (int k = 0; k < kHandsets; ++k) {
            if (before_known && ((lit ^ before) & (1u << k)) == 0) continue;
            const std::string file = place.leds[static_cast<std::size_t>(k)] + "/brightness";
            const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return errno;
            const char* value = (lit & (1u << k)) != 0 ? "1" : "0";
            const bool ok = ::write(fd, value, 1) == 1;
            const int error = errno;
            ::close(fd);
            if (!ok) return error;
        }
        return 0;
    }
    const int fd = ::open(place.hidraw.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    unsigned char report[8] = {0x00, 0x00, 0, 0, 0, 0, 0x00, 0x00};  // report id 0, then the 7 bytes
    for (int k = 0; k < kHandsets; ++k) report[2 + k] = (lit & (1u << k)) != 0 ? 0xFF : 0x00;
    const bool ok = ::write(fd, report, sizeof report) == static_cast<ssize_t>(sizeof report);
    const int error = errno;
    ::close(fd);
    return ok ? 0 : error;
}

std::string where(const Place& place) {
    return place.leds[0].empty() ? place.hidraw : place.leds[0].substr(0, place.leds[0].size() - 1) + "1-4";
}

// The writer thread and what it is asked to show.
struct Lights {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread writer;
    bool started = false;
    bool stopping = false;
    unsigned wanted = 0;
    unsigned shown = 0;
    bool shown_known = false;
    bool told = false;  // the user was told the lights cannot be set
    Place place;
};

Lights g_lights;

void write_on_thread() {
    std::unique_lock lock(g_lights.mutex);
    for (;;) {
        g_lights.changed.wait(
            lock, [] { return g_lights.stopping || !g_lights.shown_known || g_lights.wanted != g_lights.shown; });
        if (g_lights.stopping && g_lights.shown_known && g_lights.wanted == g_lights.shown) return;
        const unsigned lit = g_lights.wanted;
        const unsigned before = g_lights.shown;
        const bool before_known = g_lights.shown_known;
        lock.unlock();
        const int error = write_lights(g_lights.place, lit, before, before_known);
        lock.lock();
        g_lights.shown = lit;
        g_lights.shown_known = true;
        // A set unplugged has no lights to set: nothing to tell.
        const bool gone = error == ENOENT || error == ENODEV;
        if (error != 0 && !gone && !g_lights.told) {
            g_lights.told = true;
            std::fprintf(stderr,
                         "QuizBell: the buzz handsets' lights cannot be set (%s: %s); the show goes on without them\n",
                         where(g_lights.place).c_str(), std::strerror(error));
        }
        if (error != 0) return;  // no point trying again
    }
}

}  // namespace

LightsSurvey survey_handset_lights() {
    LightsSurvey survey;
    const Place place = find_place();
    survey.found = place.found();
    if (!survey.found) return survey;
    const std::string file = place.leds[0].empty() ? place.hidraw : place.leds[0] + "/brightness";
    survey.writable = ::access(file.c_str(), W_OK) == 0;
    survey.note = where(place);
    if (!survey.writable) survey.note += std::string(": ") + std::strerror(errno);
    return survey;
}

void handset_lights_show(int handset) {
    std::lock_guard lock(g_lights.mutex);
    if (!g_lights.started) {
        g_lights.started = true;
        g_lights.place = find_place();
        if (!g_lights.place.found()) return;
        g_lights.writer = std::thread(write_on_thread);
    }
    if (!g_lights.writer.joinable()) return;
    g_lights.wanted = handset >= 1 && handset <= kHandsets ? 1u << (handset - 1) : 0u;
    g_lights.changed.notify_one();
}

void handset_lights_end() {
    {
        std::lock_guard lock(g_lights.mutex);
        if (!g_lights.writer.joinable()) return;
        g_lights.wanted = 0;
        g_lights.stopping = true;
        g_lights.changed.notify_one();
    }
    g_lights.writer.join();
}

}  // namespace linux_system
