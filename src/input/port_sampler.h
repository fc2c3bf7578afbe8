// The game-port sampler: every change of the port byte goes into a ring of 100 samples, from the
// timer tick and from the main line's poll step.
#pragma once

#include <cstdint>

inline constexpr int kSampleRingSlots = 100;

void sample_port();            // one sampling step (main line)
void timer_hook();             // the tick handler; never called directly
void install_sampler();        // makes timer_hook the tick handler
void remove_sampler();         // gives the tick back to the previous handler
std::int16_t next_sample();    // oldest unread pressed-button set, or -1 when the ring is empty
void clear_ring();             // empties the ring (both indices to 0); the last value stays
