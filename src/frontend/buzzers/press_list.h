// The lines of quizbell --test-buzzers: each device attached or removed, with how it is read, and
// each press and release, numbered and named as the host view names them (device 1, button 1,
// F5, buzzer 2), with the time since the previous press, how long a button was held, and why a
// button is no buzzer.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "frontend/buzzers/device_table.h"

namespace buzzers {

struct PressList {
    std::int64_t previous_press_us = -1;  // the stamp of the last press listed, -1 before the first
    // The stamp of each button held, by (slot, device button), for the release's "held" time.
    std::map<std::pair<int, int>, std::int64_t> held_since_us;
};

// The line event adds to the list, with its line end.
std::string press_list_line(PressList& list, const TableEvent& event);

// Why a button is no buzzer, in the host's words ("" for a buzzer).
const char* no_buzzer_text(NoBuzzer why);

}  // namespace buzzers
