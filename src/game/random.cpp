#include "game/random.h"

namespace {
// A linear congruential generator with the classic C library constants: cheap, with a fixed
// sequence per seed, which keeps scripted games repeatable.
std::uint32_t g_state = 1;
}  // namespace

int random_value() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void seed_random(std::uint32_t seed) { g_state = seed; }
