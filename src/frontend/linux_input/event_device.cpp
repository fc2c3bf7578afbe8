#include "frontend/linux_input/event_device.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace linux_input {
namespace {

// Joystick and gamepad buttons: BTN_JOYSTICK up to the digitiser codes, and the extra triggers.
constexpr int kJoystickFirst = BTN_JOYSTICK;
constexpr int kJoystickEnd = BTN_DIGI;
constexpr int kTriggerHappyFirst = BTN_TRIGGER_HAPPY1;
constexpr int kTriggerHappyEnd = BTN_TRIGGER_HAPPY40 + 1;

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

EventDevice::~EventDevice() { close(); }

EventDevice::EventDevice(EventDevice&& other) noexcept { *this = std::move(other); }

EventDevice& EventDevice::operator=(EventDevice&& other) noexcept {
    if (this == &other) return *this;
    close();
    fd_ = std::exchange(other.fd_, -1);
    evdev_ = std::exchange(other.evdev_, nullptr);
    info_ = std::move(other.info_);
    numbering_ = other.numbering_;
    assembler_ = other.assembler_;
    assembler_.numbering = &numbering_;
    partial_ = std::move(other.partial_);
    return *this;
}

int EventDevice::open(const std::string& path, std::string& why) {
    close();
    info_ = DeviceInfo{};
    info_.path = path;
    // O_RDWR on a FIFO: this reader also holds it open for writing, so the stream never ends
    // between two writers (an ended FIFO would report itself readable for ever).
    struct stat st {};
    const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    fd_ = ::open(path.c_str(), (fifo ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        why = "open";
        return errno;
    }
    if (fifo) {
        info_.source = DeviceSource::Fifo;
        info_.name = "FIFO " + base_name(path);
        numbering_ = numbering_from_trigger(kFifoButtons);
        info_.button_count = numbering_.count;
        assembler_ = ReportAssembler{&numbering_, DropRule::Raw};
        return 0;
    }
    const int rc = libevdev_new_from_fd(fd_, &evdev_);
    if (rc < 0) {
        why = "not an event device";
        close();
        return -rc;
    }
    // The kernel stamps events on the real-time clock unless asked otherwise; the merge needs a
    // clock that never jumps.
    const int clock_rc = libevdev_set_clock_id(evdev_, CLOCK_MONOTONIC);
    if (clock_rc < 0) {
        why = "no monotonic time stamps";
        close();
        return -clock_rc;
    }
    info_.source = DeviceSource::Evdev;
    const char* name = libevdev_get_name(evdev_);
    info_.name = name != nullptr ? name : "";
    std::bitset<KEY_CNT> has_key;
    for (int code = 0; code < KEY_CNT; ++code)
        if (libevdev_has_event_code(evdev_, EV_KEY, static_cast<unsigned>(code)))
            has_key.set(static_cast<std::size_t>(code));
    numbering_ = number_buttons(has_key);
    info_.button_count = numbering_.count;
    assembler_ = ReportAssembler{&numbering_, DropRule::Resync};
    for (int code = 0; code < KEY_CNT; ++code) {
        const int button = numbering_.button_of[static_cast<std::size_t>(code)];
        if (button < 0 || button >= kTrackedButtons) continue;
        if (libevdev_get_event_value(evdev_, EV_KEY, static_cast<unsigned>(code)) != 0)
            assembler_.down |= std::uint32_t{1} << button;
    }
    assembler_.gathering = assembler_.down;
    return 0;
}

void EventDevice::close() {
    if (evdev_ != nullptr) libevdev_free(evdev_);
    evdev_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    partial_.clear();
}

bool EventDevice::has_joystick_buttons() const {
    if (info_.source == DeviceSource::Fifo) return true;
    if (evdev_ == nullptr) return false;
    const auto any_in = [this](int first, int end) {
        for (int code = first; code < end; ++code)
            if (libevdev_has_event_code(evdev_, EV_KEY, static_cast<unsigned>(code))) return true;
        return false;
    };
    return any_in(kJoystickFirst, kJoystickEnd) || any_in(kTriggerHappyFirst, kTriggerHappyEnd);
}

bool EventDevice::read_reports(std::vector<DeviceReport>& out) {
    if (fd_ < 0) return false;
    return evdev_ != nullptr ? read_evdev(out) : read_fifo(out);
}

bool EventDevice::read_evdev(std::vector<DeviceReport>& out) {
    DeviceReport report;
    for (;;) {
        input_event event{};
        int rc = libevdev_next_event(evdev_, LIBEVDEV_READ_FLAG_NORMAL, &event);
        if (rc == -EAGAIN) return true;
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // The SYN_DROPPED, then the changes that bring the state up to date, as one report.
            assemble(assembler_, event, report);
            while ((rc = libevdev_next_event(evdev_, LIBEVDEV_READ_FLAG_SYNC, &event)) == LIBEVDEV_READ_STATUS_SYNC)
                if (assemble(assembler_, event, report)) out.push_back(report);
            if (rc != -EAGAIN && rc < 0) return false;
            continue;
        }
        if (rc < 0) return rc == -EINTR;
        if (assemble(assembler_, event, report)) out.push_back(report);
    }
}

bool EventDevice::read_fifo(std::vector<DeviceReport>& out) {
    unsigned char buffer[64 * sizeof(input_event)];
    DeviceReport report;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0) return errno == EAGAIN || errno == EINTR;
        if (got == 0) return true;
        partial_.insert(partial_.end(), buffer, buffer + got);
        std::size_t used = 0;
        for (; used + sizeof(input_event) <= partial_.size(); used += sizeof(input_event)) {
            input_event event{};
            std::memcpy(&event, partial_.data() + used, sizeof event);
            if (assemble(assembler_, event, report)) out.push_back(report);
        }
        partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(used));
    }
}

}  // namespace linux_input
