// The lines of quizbell --test-buzzers: each device attached or removed, with how it is read, and
// each press with the game port's button it is and the time since the previous press.
#pragma once

#include <string>

#include "frontend/buzzers/device_table.h"

namespace buzzers {

struct PressList {
    std::int64_t previous_press_us = -1;  // the stamp of the last press listed, -1 before the first
};

// The line event adds to the list ("" for none: releases), with its line end.
std::string press_list_line(PressList& list, const TableEvent& event);

}  // namespace buzzers
