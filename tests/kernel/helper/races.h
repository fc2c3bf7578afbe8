// Races between buzzers on uinput pads while the real program runs a show (GAME = UNLOCKED,
// LEARN = NO): each race's two presses at a gap of 0.1 to 10 ms in both orders, or in one report
// of one pad (a tie); the press record's buzz lines are checked against the stamps the kernel
// gave the presses, read back from the pads' own nodes.
#pragma once

#include <string>
#include <vector>

#include "pads.h"

namespace rig {

struct RaceSetup {
    std::string record;    // the program's --record
    std::string trace;     // its QUIZBELL_TRACE output (for when the picture was presented)
    bool drawing = false;  // presses as soon as the question opens, while its picture is drawn
    int buttons = 12;
};

// Exit status 0 when every race came out as the stamps say.
int run_races(const RaceSetup& setup, std::vector<Pad>& pads);

}  // namespace rig
