// The clock every buzzer time stamp is on: CLOCK_MONOTONIC in microseconds, the clock the kernel
// stamps input events with once a device is set to it (EVIOCSCLOCKID).
#pragma once

#include <time.h>

#include <cstdint>

namespace sources {

// The stamps the clock can give in a run: 2^40 s (some 34,000 years) of uptime. A stamp from
// outside (a FIFO's events) beyond it is refused, so that stamps, their sums with the merge's
// windows and their gaps all stay far inside 64 bits.
inline constexpr std::int64_t kMaxStampSeconds = std::int64_t{1} << 40;
inline constexpr std::int64_t kMaxStampUs = kMaxStampSeconds * 1000000;

inline bool stamp_in_range(std::int64_t t_us) { return t_us >= 0 && t_us <= kMaxStampUs; }

// A stamp of seconds and microseconds (an input event's): false, and out left alone, when it is
// not one the clock can give.
inline bool stamp_from(std::int64_t seconds, std::int64_t microseconds, std::int64_t& out) {
    if (seconds < 0 || seconds > kMaxStampSeconds - 1 || microseconds < 0 || microseconds > 999999) return false;
    out = seconds * 1000000 + microseconds;
    return true;
}

inline std::int64_t monotonic_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace sources
