// The clock: calendar seconds (time of day) and milliseconds since boot.
#pragma once

#include <cstdint>

namespace pc {

// Whole seconds since the epoch, as the C library's time() gives them.
std::int32_t calendar_seconds();
std::int64_t uptime_ms();

}  // namespace pc
