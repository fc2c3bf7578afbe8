// The scripted frontend's host view: the show's events (show_log.cpp) and the script's buttons,
// composed on the virtual clock. A snapshot writes its rows as NAME.host.txt.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/host_view/host_facts.h"

namespace script {

// The facts the show's events go into (main line).
host_view::Facts& host_facts();

// The script's buttons as the view's one buzzer device: attached or not ("port absent"), what it
// holds, and a press of button 1-4 at t_us.
void host_buttons_attached(bool attached);
void host_buttons_held(std::uint8_t lines);
void host_button_pressed(int button, std::int64_t t_us);

// Forgets the facts and the buttons (tests, a new run).
void host_view_reset();

// The host view's rows now, UTF-8, one line a row.
std::string host_view_text();

}  // namespace script
