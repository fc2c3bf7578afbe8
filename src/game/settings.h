// The game's one shared record: every setting QUIZBELL.INI can change, the fixed tone frequencies
// and default names, and the game state that lives for the whole run. Flags and counts are signed
// 16-bit; a flag is on when non-zero. Arrays indexed by contestant or button number hold element 1
// at index 0; use the helpers below rather than indexing by hand.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr int kMaxPlayers = 4;
inline constexpr std::size_t kMaxNameLength = 40;

// Configuration (QUIZBELL.INI).
extern std::array<std::optional<std::string>, kMaxPlayers> PlayerName;  // NAME n in CP437; none when absent
extern std::int16_t CheckPort;                                          // CHECKPORT
extern std::int16_t GameGate;                                           // GAME: questions start locked
extern std::int16_t GateHostOnly;                                       // GAME: the host opens the lock alone
extern std::int16_t UseLeds;                                            // LEDS
extern std::int16_t UseSvga;                                            // SVGA
extern std::int16_t UseMouse;                                           // MOUSE
extern std::int16_t LearnPlayers;                                       // LEARN
extern std::int16_t ScoreboardOn;                                       // SCOREBOARD
extern std::int16_t ScoreboardAlways;                                   // SCOREBOARD = ALWAYS
extern std::int16_t Tiebreaker;                                         // 0 random, 1 quickest first, 2 slowest first

// Fixed values.
inline constexpr std::uint16_t WarnTone = 500;      // Hz
inline constexpr std::uint16_t BuzzTone = 1000;     // Hz
inline constexpr std::uint16_t CorrectTone = 5000;  // Hz
inline constexpr std::uint16_t IncorrectTone = 37;  // Hz
inline constexpr std::array<const char*, kMaxPlayers> DefaultPlayerName = {"Player One", "Player Two", "Player Three",
                                                                           "Player Four"};

// Game state.
extern std::int16_t ErrorCount;                            // configuration errors reported
extern std::int16_t PlayerCount;                           // non-empty PLAYER lists
extern std::array<std::int32_t, kMaxPlayers> PlayerScore;  // wraps as signed 32-bit
extern std::array<std::int16_t, kMaxPlayers> ButtonOwner;  // contestant of button b, 0 nobody
extern std::array<std::int16_t, kMaxPlayers> BuzzOrder;    // button numbers, in buzz order
extern std::int16_t BuzzCount;                             // valid entries of BuzzOrder, 0..4
extern std::uint16_t ArmedMask;                            // port bits of the armed buttons

// 1-based access: player_name(2) is contestant 2's name.
inline std::optional<std::string>& player_name(int player) { return PlayerName[static_cast<std::size_t>(player - 1)]; }
inline std::int32_t& player_score(int player) { return PlayerScore[static_cast<std::size_t>(player - 1)]; }
inline std::int16_t& button_owner(int button) { return ButtonOwner[static_cast<std::size_t>(button - 1)]; }

// Whether contestant player (1-4) owns a button.
bool owns_a_button(int player);

// The name contestant player (1-4) goes by: the NAME given, else (none or empty) the default.
// Owned by the record; valid until the next NAME directive or reset.
const char* shown_name(int player);

// Puts every field back to its initial value (tests; the program starts with them).
void reset_game_settings();

// Adds one to ErrorCount, holding it at 32767.
void count_error();
