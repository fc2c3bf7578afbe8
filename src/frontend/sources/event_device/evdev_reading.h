// Reading a kernel event device through libevdev: its reports, a bounded number of events a turn,
// and whether libevdev holds events that polling the descriptor cannot see; the opened node, its
// reader and its close. For every source that reads an evdev node (event devices, keyboard-type
// buzzer sets).
#pragma once

#include <memory>
#include <vector>

#include "frontend/sources/input_events/button_numbering.h"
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

// An evdev node as its source opened it; the reader's state.
struct EvdevDevice {
    int fd = -1;
    libevdev* evdev = nullptr;
    bool grabbed = false;  // a keyboard set's: let go when it closes
    input_events::ButtonNumbering numbering;
    input_events::ReportAssembler assembler;  // numbers through numbering: the device never moves
};

// Lets go of the grab, frees libevdev's state, closes the node and deletes the device.
void close_evdev_device(void* device);

struct EvdevCloser {
    void operator()(EvdevDevice* device) const { close_evdev_device(device); }
};
using EvdevDevicePtr = std::unique_ptr<EvdevDevice, EvdevCloser>;

// Reads an EvdevDevice: bounded a turn as every evdev node is, so a device that floods costs the
// other buzzers nothing.
extern const DeviceReader kEvdevReader;

}  // namespace sources::event_device
