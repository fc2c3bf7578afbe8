// The clock every buzzer time stamp is on: CLOCK_MONOTONIC in microseconds, the clock the kernel
// stamps input events with once a device is set to it (EVIOCSCLOCKID).
#pragma once

#include <time.h>

#include <cstdint>

namespace sources {

inline std::int64_t monotonic_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace sources
