// The FIFO source, for tests and replays: a FIFO standing for a 20-button device, fed raw
// struct input_event records (BTN_TRIGGER + 0..19) whose time stamps are taken as written. Read
// on the input thread; found by the input-node source (input_nodes/) in QUIZBELL_INPUT_DIR.
#pragma once

#include <string>

#include "frontend/sources/fifo/fifo_stream.h"
#include "frontend/sources/source.h"

namespace sources::fifo {

// A FIFO speaks the kernel's event protocol: the record names it as it names an event device.
inline constexpr SourceKind kKind{"evdev", "FIFO", "FIFO, time stamps as written", Stamps::AsWritten, "button ", 1};

bool is_fifo(const std::string& path);

// Opens the FIFO at path for the input thread: Reading (out is the device, for attach_polled),
// or Unreadable (failure says why).
Opened open(const std::string& path, PolledDevice& out, UnreadableDevice& failure);

}  // namespace sources::fifo
