#include "pc/clock.h"

#include "pc/platform.h"

namespace pc {

std::int32_t calendar_seconds() { return static_cast<std::int32_t>(platform::calendar_seconds()); }

std::int64_t clock_ms() { return platform::clock_ms(); }

}  // namespace pc
