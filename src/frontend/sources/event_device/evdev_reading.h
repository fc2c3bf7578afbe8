// Reading a kernel event device through libevdev: its reports, a bounded number of events a turn,
// and whether libevdev holds events that polling the descriptor cannot see. For every source that
// reads an evdev node (event devices, keyboard-type buzzer sets).
#pragma once

#include <vector>

#include "frontend/sources/input_events/report_assembler.h"
#include "frontend/sources/source.h"

struct libevdev;

namespace sources::event_device {

// Reads at most kReadBudgetEvents events without blocking, appending each report the assembler
// completes; a resync after SYN_DROPPED is read whole, as one report (it is bounded by the
// device's state). False when the device is gone or can no longer be read.
bool read_evdev_reports(libevdev* evdev, input_events::ReportAssembler& assembler, std::vector<ButtonReport>& out);

// libevdev reads the descriptor in blocks: what it holds already, polling cannot see.
bool evdev_events_pending(libevdev* evdev);

}  // namespace sources::event_device
