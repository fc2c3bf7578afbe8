#include "pc/clock.h"

#include "pc/host.h"

namespace pc {

std::int32_t calendar_seconds() { return static_cast<std::int32_t>(host::calendar_seconds()); }
std::int64_t uptime_ms() { return host::clock_ms(); }

}  // namespace pc
