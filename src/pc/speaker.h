// The PC speaker and the pause.
#pragma once

#include <cstdint>

namespace pc {

void tone_start(std::uint16_t freq_hz);
void tone_stop();
// Lets ms milliseconds pass; input keeps arriving meanwhile.
void pause_ms(std::uint16_t ms);
// The tone now sounding, 0 for none.
int tone_hz();

}  // namespace pc
