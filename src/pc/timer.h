// The system timer tick: the "vector 8" handler slot, called about 18.2 times a second.
#pragma once

#include <cstdint>

namespace pc {

using TickHandler = void (*)();

inline constexpr double kTickMs = 54.925;

// The installed handler. The slot starts with the platform's own handler.
TickHandler get_tick_vector();
void set_tick_vector(TickHandler handler);

// The platform's own handler: counts ticks (the BIOS tick count).
void platform_tick_handler();
std::uint32_t bios_tick_count();

// Tick sources call this once per tick: it calls the installed handler.
void run_tick();

// A real-time tick source: a thread that calls run_tick every kTickMs for as long as it runs.
// stop_tick_thread joins it; both may be called any number of times.
void start_tick_thread();
void stop_tick_thread();

// The main line is waiting for input (true) or going on (false). The tick thread sleeps while
// it waits, and while it only wakes to present a frame: the tick matters while the main line is
// busy (drawing), since a waiting main line samples the port itself each time it wakes, and every
// port change stays queued, in order, with its stamp, until a read takes it, so the sampler sees
// the same changes in the same order. Once the main line goes on, the ticks keep their old
// schedule from the next one due; none missed is run late.
void hold_ticks(bool held);

}  // namespace pc
