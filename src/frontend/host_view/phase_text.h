// The host view's first lines: where the show is, and the keys and mouse gestures that act now,
// in plain words. The texts follow what each wait of the game does with each key (game/,
// input/, media/); mouse gestures are named only when the host may use the mouse.
#pragma once

#include <string>

#include "frontend/host_view/host_facts.h"

namespace host_view {

struct PhaseText {
    std::string headline;  // the phase, who and what: "QUESTION 4 OPEN - contestants may buzz."
    std::string keys;      // what acts now: "Esc: credits and end. ..."
};

// Both texts as CP437 bytes (names are).
PhaseText phase_text(const Facts& facts);

// "Brian (2)": contestant's name and number.
std::string label_of(const Facts& facts, int contestant);

// The amount Enter would add, with its sign: "+100", "-0" when nothing was typed.
std::string entry_amount(const show::Entry& entry);

}  // namespace host_view
