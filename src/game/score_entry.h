// Score entry after a verdict, and the scoreboard.
#pragma once

#include <cstdint>

// n: +contestant after a correct verdict, -contestant after an incorrect one. 0 when done, -1 when
// the host reversed the verdict (Delete).
std::int16_t enter_score(std::int16_t n);
void show_scoreboard();
// Text centred in a field on the 40-column screen, through put_centered's 80-column addressing.
void put_centered_40col(const char* text, std::uint8_t column, std::uint8_t row, std::uint8_t width,
                        std::uint8_t fill_attr, std::uint8_t text_attr);
