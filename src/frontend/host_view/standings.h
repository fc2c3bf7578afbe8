// The final standings the host view shows when the game ends: the contestants who play (a PLAYER
// list) or have a score, by score, the highest first, those with equal scores sharing a place
// (1, 2, 2, 4) in contestant order.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/host_view/host_facts.h"

namespace host_view {

struct Standing {
    int place = 0;  // 1 for the winner(s)
    int contestant = 0;
    std::int32_t score = 0;
    bool shared = false;  // another contestant has the same place
};

// Those contestants in the standings' order.
std::vector<Standing> standings(const Facts& facts);

}  // namespace host_view
