// What happened in the show, as the game tells it: a seam of its own beside the machine, defined
// once for both frontends by the show's fan-out (frontend/show_fanout/), which each frontend links
// with a table of where the events go. Both frontends draw the host view from it (phase and the
// keys that act, buzz order with gaps and ties, contestants and scores, the amount being typed)
// and write the press record from it; the scripted frontend also writes LOG lines. The game calls
// these on the main line and never formats files or draws for them.
//
// Numbers as the game counts them: contestants 1-4, buttons 1-4 (each on a game-port line), 0 for
// "none". Each event takes its time from the frontend's own clock when it is told, except a buzz,
// which carries the time stamp of the press that made it (the stamp the frontend gave that port
// change, microseconds on its own clock).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace show {

// Where the show is; a host view names it. Told when the phase begins.
enum class Phase : std::uint8_t {
    SlideShow,     // the advertisements, welcome or credits
    Registration,  // contestant claims a buzzer
    Locked,        // a question waits behind the lock
    Open,          // the contestants may buzz in
    Answering,     // contestant answers; the host judges
    ScoreEntry,    // the host types contestant's points
    Scoreboard,    // the scoreboard is up
    NoAnswer,      // the no-answer screen waits for the host to go on
    AllWrong,      // the all-wrong screen waits for the host to go on
    Credits,       // the credits slide show after the game
};

// contestant: 1-4 for Registration, Answering and ScoreEntry, 0 for the others.
void phase(Phase phase, int contestant);

// A question opened: number counts the questions of this run, from 1.
void question(int number);

// One entry of the buzz order, as the arbitration appends it.
struct Buzz {
    int contestant = 0;     // the button's owner, 0 when nobody owns it (yet)
    int button = 0;         // 1-4
    int position = 0;       // 1-4: its place in the order
    std::int64_t t_us = 0;  // the stamp of the port change that brought the press
    bool tie = false;       // it came out of a tie-break
};
void buzz(const Buzz& entry);

// The host's verdict on contestant's answer (told again, reversed, when the host reverses it).
void verdict(int contestant, bool correct);

// Points entered: amount added to contestant's score (negative for taken off), score the result.
void score(int contestant, std::int32_t amount, std::int32_t score);

// Button now belongs to contestant: registration, LEARN = NO at start, or a resumed record.
void owner(int button, int contestant);

// How each question starts (GAME).
enum class Gate : std::uint8_t {
    Unlocked,  // no lock: each question opens at once
    HostOnly,  // locked: buzzers are ignored until the host opens it
    HandsOff,  // locked, and the buzzers must stay up until the host opens it
};

// How presses that arrive together are ordered (TIEBREAKER).
enum class TieBreak : std::uint8_t { Random, QuickestFirst, SlowestFirst };

// The show as configured, told once when start-up has passed its tests, before the first phase.
struct SetupContestant {
    std::string name;    // as the scoreboard shows it (the NAME, else the default), CP437 bytes
    bool plays = false;  // the contestant has a PLAYER list
};
struct Setup {
    std::array<SetupContestant, 4> contestants;  // contestant 1 first
    bool mouse = false;                          // the host may use mouse gestures (MOUSE = YES)
    bool scoreboard = true;                      // a sign typed in score entry asks for the board
    Gate gate = Gate::HandsOff;
    TieBreak tie_break = TieBreak::Random;
};
void setup(const Setup& setup);

// Score entry as it stands, told when it begins and after every input of it: Enter adds sign x
// digits (as typed, '0'-'9', empty for 0; the digits stay after an Enter until a new digit starts
// a new amount) to target's score, and then shows the scoreboard when board is set.
struct Entry {
    int target = 1;  // 1-4
    int sign = 1;    // +1 or -1
    std::string digits;
    bool board = false;
};
void entry(const Entry& entry);

// This run goes on from the press record at record_path (the path as given, made absolute; what
// it restored is in show/resume_state.h): told once the console is taken over, before anything else
// of the show. The buzzer owners and scores restored from it are told next as owner and score
// events (a score with amount 0), as any others: the host view has them from nowhere else.
void resumed(const char* record_path);

}  // namespace show
