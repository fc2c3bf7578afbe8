#include "input/host_controls.h"
// TODO(game)
std::int16_t host_buttons() { return 0; }
void set_leds(std::int16_t) {}
void wait_release() {}
std::int16_t wait_host_unlock() { return 27; }
std::int16_t wait_hands_off() { return 27; }
