// The clock: calendar seconds (time of day), and the platform's millisecond clock that the main
// line's rhythms are timed by.
#pragma once

#include <cstdint>

namespace pc {

// Whole seconds since the epoch, as the C library's time() gives them.
std::int32_t calendar_seconds();

// Milliseconds since boot on the platform's clock (real, or virtual in the scripted frontend).
std::int64_t clock_ms();

inline constexpr std::int64_t kNoDeadline = -1;

// The main line's next deadline on that clock (the next step of a rhythm it keeps, such as
// registration's blink): until then its input queries may block, but no longer, and once it has
// passed they do not block at all, so the pass that acts on it comes at once, however many
// queries it makes first. It holds until a later call replaces it; a rhythm that ends drops it
// with kNoDeadline.
void wake_at_ms(std::int64_t at_ms);

}  // namespace pc
