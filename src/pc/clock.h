// The clock: calendar seconds (time of day).
#pragma once

#include <cstdint>

namespace pc {

// Whole seconds since the epoch, as the C library's time() gives them.
std::int32_t calendar_seconds();

}  // namespace pc
