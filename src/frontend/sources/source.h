// The buzzer-source seam: what every source of button reports implements, and the one way its
// reports enter the merge (report_merge.h, run by the input thread, input_thread.h).
//
// A source reports devices. Each device has an id of its own (new_device_id) and is told in
// three kinds of report: Attached, with its description (source_info.h), when it comes; Buttons,
// the buttons it holds after each change, stamped on CLOCK_MONOTONIC; Removed when it goes.
//   - A source read on the input thread (one descriptor for each device, polled there: event
//     devices, FIFOs) opens a device and hands it over with attach_polled: the thread reads it
//     with the source's DeviceReader and makes the reports. A watch for devices coming and going
//     is polled there too (watch_polled).
//   - A source fed by the main line (the keyboard buzzers, SDL's joysticks) or with a thread of
//     its own makes its reports itself and hands them to submit.
// Either way the reports enter the merge through submit. Each source is one Source row in the
// frontend's list of the sources it starts.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frontend/sources/source_info.h"

namespace sources {

// Flooding: the input thread marks a device it reads as flooding or calm again (Report::flooding);
// its buttons are as before.
enum class ReportKind : unsigned char { Buttons, Attached, Removed, Flooding };

// A stamp converted from another clock (Stamps::Converted): what it came from, for the record.
struct Conversion {
    std::int64_t own_us = 0;         // the stamp on the device's own clock
    std::int64_t offset_us = 0;      // that clock less CLOCK_MONOTONIC, as measured
    std::int64_t round_trip_us = 0;  // the lowest round trip the offset was measured over
};

struct Report {
    std::int64_t t_us = 0;            // time stamp, microseconds on CLOCK_MONOTONIC
    std::int32_t uncertainty_us = 0;  // how far the stamp may be off either way (0: as the kernel's)
    int device = 0;                   // the device's id, never used for another device in the run
    ReportKind kind = ReportKind::Buttons;
    std::uint32_t down = 0;                  // the buttons held after it (Attached: at attach; Removed: none)
    std::uint32_t changed = 0;               // set by the merge: the buttons it presses or lets go
    std::shared_ptr<const SourceInfo> info;  // Attached: what the device is
    bool flooding = false;                   // Flooding: it floods, and is read throttled
    Conversion conversion;                   // Buttons of a converted stamp
};

// Any thread: reports enter the merge. A device's reports keep the order they are handed in.
void submit(std::span<const Report> reports);

// A source whose reports may arrive long after their stamps (a phone's, over the network) says how
// long after its stamp the merge must hold each decision so that such a report still goes first:
// delay_us is asked on the input thread as reports are taken in. Null for none. Main line, before
// the input thread starts or after it ended.
void set_decision_delay(std::int64_t (*delay_us)());

// Any thread: a device id not used before in the run (above 0; the keyboard buzzers and SDL's
// joysticks keep ids below 0 of their own).
int new_device_id();

// A device that was found but cannot be read with time stamps.
struct UnreadableDevice {
    std::string path;
    int error = 0;    // errno
    std::string why;  // the step that failed ("open", "not an event device", ...)
};
// A source found devices it cannot read: the frontend is told (its message, its fallback). On the
// caller's thread at start, later on the input thread.
void report_unreadable(const std::vector<UnreadableDevice>& devices);

// What opening a device gave.
enum class Opened : std::uint8_t { Reading, NotABuzzer, Unreadable };

// One change of a device read on the input thread: the buttons held after it.
struct ButtonReport {
    std::int64_t t_us = 0;   // time stamp, as Report's
    std::uint32_t down = 0;  // bit b: button b is held
};

// The most events a device's read takes in one turn of the input thread: a device that floods
// waits for its next turn while the others are read, and nothing it sends piles up unread here.
inline constexpr int kReadBudgetEvents = 64;

// How the input thread reads a device of a source: the source's functions, given its state.
struct DeviceReader {
    // Reads what is waiting without blocking, at most kReadBudgetEvents events, appending each
    // report it completes. False when the device is gone (unplugged) or can no longer be read.
    bool (*read)(void* state, std::vector<ButtonReport>& out);
    // Closes the device and frees its state.
    void (*close)(void* state);
    // Whether events the source has already taken from the descriptor wait to be read (polling
    // the descriptor would not show them). May be null: the descriptor tells.
    bool (*pending)(void* state);
};

// A device opened for the input thread to read.
struct PolledDevice {
    int fd = -1;  // polled for readable
    void* state = nullptr;
    const DeviceReader* reader = nullptr;
    SourceInfo info;
    std::uint32_t down = 0;  // the buttons held as it was opened
};

// The input thread, or a source's start: the thread reads the device from now on and reports it
// attached. The thread owns it, and closes it when it is gone or the thread stops.
void attach_polled(PolledDevice device);
// The input thread: stops reading the device at path (a node that went away), reported removed.
void detach_polled(const std::string& path);
// A source's start: the input thread polls fd for readable and then calls ready(state) there
// (a watch that finds devices coming and going). fd stays the source's, open until its stop.
void watch_polled(int fd, void (*ready)(void* state), void* state);
// Any thread: whether the input thread reads the device at path now.
bool reads_path(const std::string& path);

// A device a source would read, and whether it can be read with time stamps.
struct DeviceStatus {
    SourceInfo info;  // path always; the rest when it could be opened
    bool stamped = false;
    int error = 0;    // errno, when it cannot
    std::string why;  // the step that failed
};

// What every source implements: one row of the frontend's list of sources. Each is started in
// the list's order on the main line before the input thread runs (the devices there then are
// attached before the show begins), and stopped in the reverse order once the thread has ended:
// no report of it goes into the merge after that. Any of them may be null.
struct Source {
    void (*start)();
    void (*stop)();
    // The devices it would read now, found afresh without starting it: for checks before the
    // show (--check).
    std::vector<DeviceStatus> (*list)();
};

}  // namespace sources
