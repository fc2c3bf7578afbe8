#include "game/settings.h"

#include <cstdint>

std::array<std::optional<std::string>, kMaxPlayers> PlayerName;
std::int16_t CheckPort = 1;
std::int16_t GameGate = 1;
std::int16_t GateHostOnly = 0;
std::int16_t UseLeds = 1;
std::int16_t UseSvga = 1;
std::int16_t UseMouse = 1;
std::int16_t LearnPlayers = 1;
std::int16_t ScoreboardOn = 1;
std::int16_t ScoreboardAlways = 0;
std::int16_t Tiebreaker = 0;

std::int16_t ErrorCount = 0;
std::int16_t PlayerCount = 0;
std::array<std::int32_t, kMaxPlayers> PlayerScore{};
std::array<std::int16_t, kMaxPlayers> ButtonOwner{};
std::array<std::int16_t, kMaxPlayers> BuzzOrder{};
std::int16_t BuzzCount = 0;
std::uint16_t ArmedMask = 0;

void reset_game_settings() {
    for (auto& name : PlayerName) name.reset();
    CheckPort = 1;
    GameGate = 1;
    GateHostOnly = 0;
    UseLeds = 1;
    UseSvga = 1;
    UseMouse = 1;
    LearnPlayers = 1;
    ScoreboardOn = 1;
    ScoreboardAlways = 0;
    Tiebreaker = 0;
    ErrorCount = 0;
    PlayerCount = 0;
    PlayerScore.fill(0);
    ButtonOwner.fill(0);
    BuzzOrder.fill(0);
    BuzzCount = 0;
    ArmedMask = 0;
}

// Held at its largest value: a wrapping count could come back to 0 and let a broken
// configuration start the game.
void count_error() {
    if (ErrorCount < INT16_MAX) ErrorCount = static_cast<std::int16_t>(ErrorCount + 1);
}
