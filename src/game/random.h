// The program's one pseudo-random generator, values 0 to 32767, shared by the tie-break and the
// media lists' random pick. Unseeded it gives a fixed sequence (seed 1).
#pragma once

#include <cstdint>

inline constexpr int kRandomMax = 32767;

// The next value, 0 to kRandomMax.
int random_value();
void seed_random(std::uint32_t seed);
