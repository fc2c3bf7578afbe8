// The show's events (show/show_events.h) as lines of the press record, for every frontend:
//   {"event":"quiz","t_us":..,"contestants":[{"contestant":1,"name":"Ada"},..]
//    [,"folder":PATH,"started_us":N]}   the first line; the real program adds where the quiz is
//    and when the show started, so that --resume last finds this quiz folder's newest record
//   {"event":"resumed","t_us":..,"from":PATH,"question":N,"owners":[4 contestants by button],
//    "scores":[4 by contestant],"first_buzzes":[4 by button]}   a run resumed from PATH
//   {"event":"question","t_us":..,"number":N}
//   {"event":"buzz","t_us":..,"contestant":C|null,"line":L,"position":P,"gap_ms":G[,"tie":true]}
//   {"event":"verdict","t_us":..,"contestant":C,"correct":true|false}
//   {"event":"score","t_us":..,"contestant":C,"amount":A,"score":S}
//   {"event":"owner","t_us":..,"line":L,"contestant":C}
//   {"event":"end","t_us":..,"status":S}
// L is a button (1-4); its key keeps the name that readers of records know it by. Names are
// written in UTF-8 (QUIZBELL.INI's bytes read as the PC's character set). Each builder returns
// the line without its line end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "show/resume_state.h"
#include "show/show_events.h"

namespace record {

// Where the quiz is (its folder's absolute path) and when its show started (microseconds since
// 1970 on the calendar clock). The quiz line names them once a frontend has set them.
struct QuizPlace {
    std::string folder;  // "": the quiz line names neither
    std::int64_t started_us = 0;
};
void set_quiz_place(const QuizPlace& place);
// The quiz folder (the current directory, which the command line has entered) and the time now.
QuizPlace quiz_place_now();

// The contestants who play, by number, and the place when one is set.
std::string quiz_line(std::int64_t t_us, const std::array<show::SetupContestant, 4>& contestants);
std::string resumed_line(std::int64_t t_us, const show::ResumeState& state);
std::string question_line(std::int64_t t_us, int number);
// The gap is measured from the last entry at position 1 built before (the question's first).
std::string buzz_line(const show::Buzz& entry);
std::string verdict_line(std::int64_t t_us, int contestant, bool correct);
std::string score_line(std::int64_t t_us, int contestant, std::int32_t amount, std::int32_t score);
std::string owner_line(std::int64_t t_us, int button, int contestant);
std::string end_line(std::int64_t t_us, int status);

}  // namespace record
