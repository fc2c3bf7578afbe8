// Going on from the record of an earlier run (--resume RECORD): the state the frontend read from
// the record, handed to the game, which applies it at start-up. The game never reads the record;
// the frontend never touches the game's state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "show/show_events.h"

namespace show {

// The most questions a show can have opened: one takes seconds at the least, so a million is
// weeks of show. A record that says more is damaged.
inline constexpr int kMaxQuestions = 1000000;

struct ResumeState {
    std::string record_path;                       // the record it was read from
    int record_line = 0;                           // its last line that went into the state
    std::array<SetupContestant, 4> contestants{};  // the quiz it was written for, names in UTF-8
    std::array<std::int16_t, 4> owners{};          // the contestant of button 1-4, 0 nobody
    std::array<std::int32_t, 4> scores{};          // of contestants 1-4
    std::array<std::uint16_t, 4> first_buzzes{};   // FirstBuzzCount of buttons 1-4
    int questions = 0;                             // questions opened so far
};

// The state to go on from, or null for a new game. Set by the frontend when it boots.
const ResumeState* resume_state();
void set_resume_state(const ResumeState& state);
void clear_resume_state();

// Whether the record's quiz is this quiz (contestants 1-4 as the game tells them in
// show::Setup, names in CP437): the same contestants play, with the same names. When not,
// message says how they differ.
bool resume_quiz_matches(const ResumeState& state, const std::array<SetupContestant, 4>& quiz, std::string& message);

// True for a new game, or when the record this run resumes from is of this quiz (then after
// saying so on stderr, "quizbell: resuming from ..."); otherwise false, after saying why. Names
// in messages are cut to the 40 characters a screen shows.
bool resume_fits(const std::array<SetupContestant, 4>& quiz);

}  // namespace show
