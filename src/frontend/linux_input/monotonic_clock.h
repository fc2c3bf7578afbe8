// The clock every buzzer time stamp is on: CLOCK_MONOTONIC in microseconds, the clock the kernel
// stamps input events with once a device is set to it (EVIOCSCLOCKID).
#pragma once

#include <linux/input.h>
#include <time.h>

#include <cstdint>

namespace linux_input {

inline std::int64_t monotonic_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// An input event's time stamp in microseconds.
inline std::int64_t stamp_us(const input_event& event) {
    return static_cast<std::int64_t>(event.input_event_sec) * 1000000 +
           static_cast<std::int64_t>(event.input_event_usec);
}

}  // namespace linux_input
