// The input-node source: the buzzers that are nodes of /dev/input (udev's joysticks, followed as
// they are plugged in and out: device_watch.h), or, with QUIZBELL_INPUT_DIR set, the event*
// nodes of that folder instead. Each node is opened by the source its kind names: a FIFO by the
// FIFO source (fifo/), anything else by the event-device source (event_device/); the input
// thread reads them.
#pragma once

#include <string>
#include <vector>

#include "frontend/sources/source.h"

namespace sources::input_nodes {

// The environment variable naming a folder to watch instead of /dev/input: a FIFO named event*
// there is a 20-button device fed raw struct input_event records, time stamps as written.
inline constexpr const char* kInputDirVariable = "QUIZBELL_INPUT_DIR";

// The folder the buzzers are looked for in: QUIZBELL_INPUT_DIR, or "" for /dev/input.
std::string input_dir();

// Starts with the nodes there are (attached at once), follows them on the input thread; lists the
// nodes of input_dir().
extern const Source kSource;

// The buzzer devices there are (under dir, or /dev/input when empty), found afresh: nothing need
// run. For checks before the show.
std::vector<DeviceStatus> list_devices(const std::string& dir);

}  // namespace sources::input_nodes
