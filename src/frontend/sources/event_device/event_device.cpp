#include "frontend/sources/event_device/event_device.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <time.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <memory>

#include "frontend/sources/event_device/evdev_reading.h"
#include "frontend/sources/event_device/sysfs_node.h"
#include "frontend/sources/input_events/button_numbering.h"
#include "frontend/sources/input_events/report_assembler.h"

namespace sources::event_device {
namespace {

using input_events::ButtonNumbering;
using input_events::ReportAssembler;

// Joystick and gamepad buttons: BTN_JOYSTICK up to the digitiser codes, and the extra triggers.
constexpr int kJoystickFirst = BTN_JOYSTICK;
constexpr int kJoystickEnd = BTN_DIGI;
constexpr int kTriggerHappyFirst = BTN_TRIGGER_HAPPY1;
constexpr int kTriggerHappyEnd = BTN_TRIGGER_HAPPY40 + 1;

using Device = EvdevDevice;
using DevicePtr = EvdevDevicePtr;

// Opens path and has its events stamped on CLOCK_MONOTONIC: 0, or the errno of the step that
// failed (why names it).
int open_stamped(const std::string& path, Device& device, std::string& why) {
    device.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (device.fd < 0) {
        why = "open";
        return errno;
    }
    const int rc = libevdev_new_from_fd(device.fd, &device.evdev);
    if (rc < 0) {
        why = "not an event device";
        return -rc;
    }
    // The kernel stamps events on the real-time clock unless asked otherwise; the merge needs a
    // clock that never jumps.
    const int clock_rc = libevdev_set_clock_id(device.evdev, CLOCK_MONOTONIC);
    if (clock_rc < 0) {
        why = "no monotonic time stamps";
        return -clock_rc;
    }
    return 0;
}

bool has_joystick_buttons(const libevdev* evdev) {
    const auto any_in = [evdev](int first, int end) {
        for (int code = first; code < end; ++code)
            if (libevdev_has_event_code(evdev, EV_KEY, static_cast<unsigned>(code))) return true;
        return false;
    };
    return any_in(kJoystickFirst, kJoystickEnd) || any_in(kTriggerHappyFirst, kTriggerHappyEnd);
}

// Numbers the device's buttons and takes in the ones held now.
void take_buttons(Device& device) {
    std::bitset<KEY_CNT> has_key;
    for (int code = 0; code < KEY_CNT; ++code)
        if (libevdev_has_event_code(device.evdev, EV_KEY, static_cast<unsigned>(code)))
            has_key.set(static_cast<std::size_t>(code));
    device.numbering = input_events::number_buttons(has_key);
    device.assembler = ReportAssembler{&device.numbering, input_events::DropRule::Resync};
    for (int code = 0; code < KEY_CNT; ++code) {
        const int button = device.numbering.button_of[static_cast<std::size_t>(code)];
        if (button < 0 || button >= input_events::kTrackedButtons) continue;
        if (libevdev_get_event_value(device.evdev, EV_KEY, static_cast<unsigned>(code)) != 0)
            device.assembler.down |= std::uint32_t{1} << button;
    }
    device.assembler.gathering = device.assembler.down;
}

}  // namespace

Opened open(const std::string& path, bool marked_joystick, PolledDevice& out, UnreadableDevice& failure) {
    DevicePtr device(new Device);
    std::string why;
    const int error = open_stamped(path, *device, why);
    if (error != 0) {
        // Without udev nobody has classified the node: sysfs, which anyone may read, says whether
        // it is a joystick the user may not open rather than a keyboard or a mouse.
        const SysfsNode sysfs = read_sysfs_node(path);
        if (!marked_joystick && !sysfs.has_joystick_buttons) return Opened::NotABuzzer;
        failure = {path, error, why};
        return Opened::Unreadable;
    }
    if (!marked_joystick && !has_joystick_buttons(device->evdev)) return Opened::NotABuzzer;
    take_buttons(*device);
    const char* name = libevdev_get_name(device->evdev);
    out.info.kind = &kKind;
    out.info.name = name != nullptr ? name : "";
    out.info.display_name = out.info.name.empty() ? path : out.info.name;
    out.info.path = path;
    out.info.button_count = device->numbering.count;
    const char* phys = libevdev_get_phys(device->evdev);
    const char* uniq = libevdev_get_uniq(device->evdev);
    out.info.port = phys != nullptr ? phys : "";
    out.info.unique_id = uniq != nullptr ? uniq : "";
    out.down = device->assembler.down;
    out.fd = device->fd;
    out.reader = &kEvdevReader;
    out.state = device.release();
    return Opened::Reading;
}

}  // namespace sources::event_device
