// The host view's buzzer rows in the scripted frontend: the script's buttons as its one device,
// attached or not ("port absent"), whether a button is held, and the last press, on the virtual
// clock. The host view's snapshot (snapshot.h) lists them.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/host_view/host_screen.h"

namespace script {

void buzzer_rows_attached(bool attached);
// The game port's button lines as the script holds them (active low, pc/game_port.h).
void buzzer_rows_held(std::uint8_t port_lines);
// The script pressed button 1-4 at t_us.
void buzzer_rows_pressed(int button, std::int64_t t_us);

// The rows now: the script's buttons, none while they are not attached.
std::vector<host_view::Buzzer> buzzer_rows();

// Back to attached, nothing held or pressed (tests, a new run).
void buzzer_rows_reset();

}  // namespace script
