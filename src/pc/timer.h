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

}  // namespace pc
