// The game-port sampler: every change of the port byte goes into a ring of 100 samples, from the
// timer tick and from the main line's poll step.
//
// A sample is stored as the port byte (low 8 bits of a 16-bit word) and handed out as a
// pressed-button set: ~byte & 0xF0, a 1 bit per pressed button (see pc/game_port.h for the bits).
//
// Threads: the hook runs on the tick source's thread (a real-time thread in the program, the main
// line itself under the virtual clock). The hook and the main line share only the sampler's
// record. Each sampling step (read, compare, store) runs whole: a main-line step holds the hook's
// step off, and a hook that finds a main-line step in progress skips its own (that step is reading
// the port anyway). The hook never waits and allocates nothing. Only the main line consumes.
#pragma once

#include <cstdint>

inline constexpr int kSampleRingSlots = 100;

void sample_port();          // one sampling step (main line)
void timer_hook();           // the tick handler; never called directly
void install_sampler();      // makes timer_hook the tick handler
void remove_sampler();       // gives the tick back to the previous handler
std::int16_t next_sample();  // oldest unread pressed-button set, or -1 when the ring is empty
// The time stamp of the port change behind the sample next_sample took last (microseconds on the
// frontend's clock; 0 before any). Reported with buzz entries; it decides nothing.
std::int64_t sample_stamp_us();
void clear_ring();  // empties the ring (both indices to 0); the last value stays

// Gives the tick back and puts the whole record (ring, indices, last value, previous handler,
// installed once) back as at program start (tests).
void reset_port_sampler();
