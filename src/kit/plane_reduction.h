// A picture reduced from a decoder's planes (a JPEG's Y, Cb and Cr), read a band at a time:
// each plane averaged over the area each output pixel covers, then turned into red, green and
// blue once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/true_colour.h"

namespace kit {

// The planes reduced into out_w x out_h pixels out_pitch bytes a row apart. False when the
// decoder fails (the rows not reached are left as they were).
bool reduce_planes(const PlaneBands& bands, int out_w, int out_h, std::uint8_t* out, std::size_t out_pitch);

}  // namespace kit
