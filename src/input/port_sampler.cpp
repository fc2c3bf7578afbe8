#include "input/port_sampler.h"
// TODO(buzz)
void sample_port() {}
void timer_hook() {}
void install_sampler() {}
void remove_sampler() {}
std::int16_t next_sample() { return -1; }
void clear_ring() {}
