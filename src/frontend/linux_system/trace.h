// Timing trace for measurements: with QUIZBELL_TRACE set in the environment, lines
// "quizbell-trace MS WHAT" go to stderr, MS on SDL's millisecond clock (the clock of its event
// timestamps), as the caller reads it. Silent otherwise. Any thread may trace; each line is
// written whole.
#pragma once

#include <cstdint>

namespace linux_system {

// Reads the environment once; call at boot.
void trace_init();
// One line at time_ms, WHAT formatted as printf does.
void trace(std::uint32_t time_ms, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace linux_system
