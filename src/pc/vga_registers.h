// Writes to the VGA's registers that the frontends observe.
#pragma once

#include <cstdint>

namespace pc {

// Sends a colour to the overscan (border) register: the display shows it and the frontend is told.
void write_overscan_register(std::uint8_t colour);

}  // namespace pc
