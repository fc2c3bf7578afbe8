#include "pads.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "follow.h"

namespace rig {

int Pad::code_of(int button) { return button < 16 ? BTN_TRIGGER + button : BTN_TRIGGER_HAPPY1 + (button - 16); }

bool Pad::create(const std::string& name, int buttons, const std::string& phys) {
    codes_.clear();
    for (int b = 0; b < buttons; ++b) codes_.push_back(code_of(b));
    return make(name, phys);
}

bool Pad::create_keyboard(const std::string& name, const std::vector<int>& codes) {
    codes_ = codes;
    return make(name, "");
}

bool Pad::make(const std::string& name, const std::string& phys) {
    uinput_ = ::open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (uinput_ < 0) {
        std::perror("kernel_pad: /dev/uinput");
        return false;
    }
    ioctl(uinput_, UI_SET_EVBIT, EV_KEY);
    for (const int code : codes_) ioctl(uinput_, UI_SET_KEYBIT, code);
    uinput_setup setup{};
    setup.id.bustype = BUS_USB;
    setup.id.vendor = 0x1209;  // the pid.codes vendor, for test devices
    setup.id.product = 0x0001;
    std::snprintf(setup.name, sizeof setup.name, "%s", name.c_str());
    if (!phys.empty() && ioctl(uinput_, UI_SET_PHYS, phys.c_str()) < 0) {
        std::perror("kernel_pad: UI_SET_PHYS");
        return false;
    }
    if (ioctl(uinput_, UI_DEV_SETUP, &setup) < 0 || ioctl(uinput_, UI_DEV_CREATE) < 0) {
        std::perror("kernel_pad: UI_DEV_CREATE");
        return false;
    }
    char sysname[64] = {};
    if (ioctl(uinput_, UI_GET_SYSNAME(sizeof sysname), sysname) < 0) {
        std::perror("kernel_pad: UI_GET_SYSNAME");
        return false;
    }
    // The event node: the one event* child of the input device, once devtmpfs has made it.
    const std::string sys = std::string("/sys/devices/virtual/input/") + sysname;
    for (int tries = 0; tries < 500 && readback_ < 0; ++tries) {
        if (DIR* dir = opendir(sys.c_str())) {
            while (dirent* entry = readdir(dir))
                if (std::strncmp(entry->d_name, "event", 5) == 0) node_ = std::string("/dev/input/") + entry->d_name;
            closedir(dir);
        }
        if (!node_.empty()) readback_ = ::open(node_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (readback_ < 0) sleep_us(10000);
    }
    if (readback_ < 0) {
        std::fprintf(stderr, "kernel_pad: no event node for %s\n", sysname);
        return false;
    }
    int clock = CLOCK_MONOTONIC;  // the program's clock, and the record's
    ioctl(readback_, EVIOCSCLOCKID, &clock);
    return true;
}

void Pad::destroy() {
    if (readback_ >= 0) ::close(readback_);
    readback_ = -1;
    if (uinput_ >= 0) {
        ioctl(uinput_, UI_DEV_DESTROY);
        ::close(uinput_);
    }
    uinput_ = -1;
}

void Pad::emit(int type, int code, int value) {
    input_event event{};
    event.type = static_cast<unsigned short>(type);
    event.code = static_cast<unsigned short>(code);
    event.value = value;
    if (::write(uinput_, &event, sizeof event) != static_cast<ssize_t>(sizeof event)) std::perror("kernel_pad: write");
}

void Pad::write_report(std::uint32_t mask, bool down) {
    for (int b = 0; b < 32; ++b)
        if ((mask & (std::uint32_t{1} << b)) != 0 && static_cast<std::size_t>(b) < codes_.size())
            emit(EV_KEY, codes_[static_cast<std::size_t>(b)], down ? 1 : 0);
    emit(EV_SYN, SYN_REPORT, 0);
}

std::int64_t Pad::report(std::uint32_t mask, bool down) {
    write_report(mask, down);
    return last_stamp();
}

std::int64_t Pad::last_stamp() {
    const std::vector<std::int64_t> all = stamps();
    return all.empty() ? 0 : all.back();
}

std::vector<std::int64_t> Pad::stamps() {
    // Events reach the node as they are written; the SYN_REPORT ending a report carries its stamp.
    std::vector<std::int64_t> found;
    input_event events[64];
    for (;;) {
        const ssize_t got = ::read(readback_, events, sizeof events);
        if (got <= 0) break;
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(input_event); ++i)
            if (events[i].type == EV_SYN && events[i].code == SYN_REPORT)
                found.push_back(static_cast<std::int64_t>(events[i].input_event_sec) * 1000000 +
                                events[i].input_event_usec);
    }
    return found;
}

void Pad::drain() {
    input_event events[64];
    while (::read(readback_, events, sizeof events) > 0) {}
}

}  // namespace rig
