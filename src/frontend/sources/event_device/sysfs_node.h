// What sysfs tells about an event node without opening it: anyone may read a device's name,
// physical port, unique id and capabilities there, so a node the user may not open can still be
// told apart from a keyboard or a mouse, and called by its name. Plain functions.
#pragma once

#include <string>

namespace sources::event_device {

// The device of the node at path (/dev/input/eventN, or a node named eventN anywhere) as sysfs
// describes it; fields stay empty (false) where sysfs has nothing.
struct SysfsNode {
    std::string name;                   // as the device names itself
    std::string phys;                   // the physical port ("usb-0000:00:14.0-2/input0")
    std::string uniq;                   // a unique id (a serial number), where the device has one
    bool has_joystick_buttons = false;  // a joystick's or a gamepad's buttons among its keys
};

// sysfs_root is "/sys" but for tests.
SysfsNode read_sysfs_node(const std::string& path, const std::string& sysfs_root = "/sys");

// Whether the key bitmap text of capabilities/key (hexadecimal words, the most significant
// first, each of bits_per_word bits) has a key in [first, end).
bool key_bitmap_has(const std::string& bitmap, int bits_per_word, int first, int end);

}  // namespace sources::event_device
