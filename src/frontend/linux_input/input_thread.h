// The input thread: reads every buzzer device (kernel event devices, or the FIFOs of
// QUIZBELL_INPUT_DIR) as it reports, blocked in poll() in between, follows devices coming and
// going, merges all reports by time stamp (report_merge.h) and hands each merged change, in
// order, to the frontend's callback. Devices it cannot read itself (the keyboard buzzers, SDL's
// joysticks) join the same merge through input_submit. One thread a process.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frontend/linux_input/device_info.h"
#include "frontend/linux_input/report_merge.h"

namespace linux_input {

// A buzzer device that cannot be read with time stamps.
struct UnreadableDevice {
    std::string path;
    int error = 0;    // errno
    std::string why;  // the step that failed ("open", "not an event device", ...)
};

struct InputSetup {
    std::string dir;  // watched instead of /dev/input when not empty (QUIZBELL_INPUT_DIR)
    std::int64_t settle_us = kDefaultSettleUs;
    std::int64_t tie_window_us = 0;
    // Each merged change, in order: on the input thread, except the devices present at start,
    // which input_start hands over on its caller's thread before it returns. Required.
    void (*on_change)(const MergedChange& change) = nullptr;
    // Buzzer devices found that cannot be read (at start all at once, on the caller's thread;
    // later one by one on the input thread). May be null.
    void (*on_unreadable)(const std::vector<UnreadableDevice>& devices) = nullptr;
    // input_wake_async was called: on the input thread. May be null.
    void (*on_wake)() = nullptr;
};

// Finds the devices there are now, hands their attachment over, and starts the thread. False
// (and no thread) when the thread's descriptors cannot be made.
bool input_start(const InputSetup& setup);
// Stops and joins the thread and closes every device; no callback runs after it returns.
void input_stop();

// Any thread: reports of devices the thread does not read (their ids chosen by the caller, below
// 0, and never used for another device), merged together as they arrive now: reports taken in
// late are still ordered among themselves.
void input_submit(std::span<const Report> reports);

// Async-signal-safe: wakes the thread, which then calls on_wake.
void input_wake_async();

// Blocks until every report taken so far has gone out (the merge holds nothing). For tests and
// the buzzer test mode; returns at once when the thread is not running.
void input_wait_settled();

// Whether the thread reads the device at path now (SDL's joysticks at that path are left alone).
bool input_reads_path(const std::string& path);

// The buzzer devices there are (under dir, or /dev/input when empty) and whether each can be read
// with time stamps, found afresh (the thread need not run). For checks before the show.
struct DeviceStatus {
    DeviceInfo info;  // path always; name and buttons when it could be opened
    bool stamped = false;
    int error = 0;
    std::string why;
};
std::vector<DeviceStatus> list_buzzer_devices(const std::string& dir);

}  // namespace linux_input
