// The input thread: starts the frontend's buzzer sources (source.h), reads the devices and
// watches they hand it as they report, blocked in ppoll() in between, merges every report that
// submit takes in by time stamp (report_merge.h) and hands each merged change, in order, to the
// frontend's callback. One thread a process.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frontend/sources/report_merge.h"
#include "frontend/sources/source.h"

namespace sources {

struct InputSetup {
    std::int64_t settle_us = kDefaultSettleUs;
    std::int64_t tie_window_us = 0;
    // The sources, started in this order by input_start and stopped in the reverse order by
    // input_stop. The list outlives the run.
    std::span<const Source* const> sources;
    // Each merged change, in order: on the input thread, except the devices present at start,
    // which input_start hands over on its caller's thread before it returns. Required.
    void (*on_change)(const MergedChange& change) = nullptr;
    // Devices found that cannot be read (report_unreadable). May be null.
    void (*on_unreadable)(const std::vector<UnreadableDevice>& devices) = nullptr;
    // input_wake_async was called: on the input thread. May be null.
    void (*on_wake)() = nullptr;
};

// Starts the sources, hands over the devices they found, and starts the thread. False when the
// thread's descriptors cannot be made: then no source is started, and what is submitted (the
// keyboard buzzers) goes through the merge at once, on the submitter's thread.
bool input_start(const InputSetup& setup);
// Stops and joins the thread, stops the sources and closes every device; no callback runs after
// it returns.
void input_stop();

// Async-signal-safe: wakes the thread, which then calls on_wake.
void input_wake_async();

// Blocks until every report taken so far has gone out (the merge holds nothing). For tests and
// the buzzer test mode; returns at once when the thread is not running.
void input_wait_settled();

}  // namespace sources
