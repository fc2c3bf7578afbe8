#include "game/score_entry.h"
// TODO(game)
std::int16_t enter_score(std::int16_t) { return 0; }
void show_scoreboard() {}
void put_centered_40col(const char*, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {}
