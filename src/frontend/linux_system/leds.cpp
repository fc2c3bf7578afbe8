#include "frontend/linux_system/leds.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <vector>

#include "pc/keyboard.h"

namespace linux_system {
namespace {

struct Led {
    std::uint8_t flag;   // the lock bit in the flag byte
    std::uint16_t code;  // the input event LED code
    const char* name;
};

constexpr std::array<Led, 3> kLeds = {{
    {pc::kFlagScrollLock, LED_SCROLLL, "Scroll"},
    {pc::kFlagCapsLock, LED_CAPSL, "Caps"},
    {pc::kFlagNumLock, LED_NUML, "Num"},
}};

struct Keyboard {
    int fd = -1;
    std::array<bool, kLeds.size()> found{};  // the states at start, to put back
};

std::vector<Keyboard> g_keyboards;
bool g_searched = false;

bool bit_set(const unsigned char* bits, unsigned bit) { return (bits[bit / 8] & (1u << (bit % 8))) != 0; }

// A device with the three lock LEDs, opened for writing only; -1 otherwise.
int open_keyboard(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    unsigned char led_bits[(LED_MAX + 7) / 8 + 1] = {};
    if (::ioctl(fd, EVIOCGBIT(EV_LED, sizeof led_bits), led_bits) < 0 || !bit_set(led_bits, LED_CAPSL) ||
        !bit_set(led_bits, LED_NUML)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void find_keyboards() {
    g_searched = true;
    DIR* dir = ::opendir("/dev/input");
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
        const int fd = open_keyboard(std::string("/dev/input/") + entry->d_name);
        if (fd < 0) continue;
        Keyboard keyboard;
        keyboard.fd = fd;
        unsigned char lit[(LED_MAX + 7) / 8 + 1] = {};
        if (::ioctl(fd, EVIOCGLED(sizeof lit), lit) >= 0)
            for (std::size_t i = 0; i < kLeds.size(); ++i) keyboard.found[i] = bit_set(lit, kLeds[i].code);
        g_keyboards.push_back(keyboard);
    }
    ::closedir(dir);
}

void write_leds(int fd, const std::array<bool, kLeds.size()>& on) {
    std::array<input_event, kLeds.size() + 1> events{};
    for (std::size_t i = 0; i < kLeds.size(); ++i) {
        events[i].type = EV_LED;
        events[i].code = kLeds[i].code;
        events[i].value = on[i] ? 1 : 0;
    }
    events.back().type = EV_SYN;
    events.back().code = SYN_REPORT;
    // A keyboard that refuses is left as it is.
    [[maybe_unused]] const ssize_t written = ::write(fd, events.data(), sizeof events);
}

}  // namespace

std::string led_title(std::uint8_t flags) {
    std::string title = "QuizBell";
    bool first = true;
    for (const Led& led : kLeds) {
        if ((flags & led.flag) == 0) continue;
        title += first ? "  [" : " [";
        title += led.name;
        title += "]";
        first = false;
    }
    return title;
}

void leds_show(std::uint8_t flags) {
    if (!g_searched) find_keyboards();
    std::array<bool, kLeds.size()> on{};
    for (std::size_t i = 0; i < kLeds.size(); ++i) on[i] = (flags & kLeds[i].flag) != 0;
    for (const Keyboard& keyboard : g_keyboards) write_leds(keyboard.fd, on);
}

void leds_restore() {
    for (const Keyboard& keyboard : g_keyboards) {
        write_leds(keyboard.fd, keyboard.found);
        ::close(keyboard.fd);
    }
    g_keyboards.clear();
    g_searched = false;
}

}  // namespace linux_system
