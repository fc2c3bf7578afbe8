#include "input/arbitration.h"

#include "input/port_sampler.h"
// TODO(buzz)
std::array<std::uint16_t, 4> FirstBuzzCount{};
void arbitrate() {}
std::int16_t arm_all() { return 1; }
std::int16_t disarm_all() { return 1; }
void poll_step() {
    sample_port();
    arbitrate();
}
