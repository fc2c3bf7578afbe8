#include "game/settings.h"

#include <cstddef>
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

// The game state starts at zero, as every variable of static storage does.
std::int16_t ErrorCount;
std::int16_t PlayerCount;
std::array<std::int32_t, kMaxPlayers> PlayerScore;
std::array<std::int16_t, kMaxPlayers> ButtonOwner;
std::array<std::int16_t, kMaxPlayers> BuzzOrder;
std::int16_t BuzzCount;
std::uint16_t ArmedMask;

namespace {

// The 16-bit fields reset_game_settings() puts back, and their values at start, so that each
// initial value is written once, in its definition above. Those definitions are constant-
// initialised: they hold their values before any code runs, when this copy is taken.
constexpr std::array kResetFields = {&CheckPort,  &GameGate,     &GateHostOnly, &UseLeds,          &UseSvga,
                                     &UseMouse,   &LearnPlayers, &ScoreboardOn, &ScoreboardAlways, &Tiebreaker,
                                     &ErrorCount, &PlayerCount,  &BuzzCount};
const std::array<std::int16_t, kResetFields.size()> kStartValues = [] {
    std::array<std::int16_t, kResetFields.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = *kResetFields[i];
    return values;
}();

}  // namespace

void reset_game_settings() {
    for (auto& name : PlayerName) name.reset();
    for (std::size_t i = 0; i < kResetFields.size(); ++i) *kResetFields[i] = kStartValues[i];
    PlayerScore.fill(0);
    ButtonOwner.fill(0);
    BuzzOrder.fill(0);
    ArmedMask = 0;
}

bool owns_a_button(int player) {
    for (const std::int16_t owner : ButtonOwner)
        if (owner == player) return true;
    return false;
}

const char* shown_name(int player) {
    const std::optional<std::string>& name = player_name(player);
    return name && !name->empty() ? name->c_str() : DefaultPlayerName[static_cast<std::size_t>(player - 1)];
}

// Held at its largest value: a wrapping count could come back to 0 and let a broken
// configuration start the game.
void count_error() {
    if (ErrorCount < INT16_MAX) ErrorCount = static_cast<std::int16_t>(ErrorCount + 1);
}
