// The event-device source: a buzzer the kernel reports as an input event device
// (/dev/input/event*), read on the input thread through libevdev, its time stamps the kernel's
// on CLOCK_MONOTONIC. Found by the input-node source (input_nodes/).
#pragma once

#include <string>

#include "frontend/sources/source.h"

namespace sources::event_device {

inline constexpr SourceKind kKind{"evdev", "event device", "kernel time stamps", Stamps::Kernel, "button ", 1};

// Opens the node at path for the input thread (Reading: out is the device, for attach_polled).
// A node udev has marked as a joystick (marked_joystick) that cannot be opened with time stamps
// is Unreadable (failure says why). An unmarked node is a buzzer only when it has a joystick's or
// a gamepad's buttons (asked of the device, or of sysfs when it cannot be opened): NotABuzzer
// otherwise.
Opened open(const std::string& path, bool marked_joystick, PolledDevice& out, UnreadableDevice& failure);

}  // namespace sources::event_device
