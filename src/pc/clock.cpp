#include "pc/clock.h"

#include "pc/host.h"

namespace pc {

std::int32_t calendar_seconds() { return static_cast<std::int32_t>(host::calendar_seconds()); }

}  // namespace pc
