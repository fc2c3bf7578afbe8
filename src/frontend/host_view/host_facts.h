// What the host view knows of the show: the game's events (show/show_events.h) as each frontend is
// told them, kept as the facts the view shows. Each frontend owns one and notes every event in
// it on the main line; nothing here draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "show/show_events.h"

namespace host_view {

inline constexpr int kContestants = 4;

// How the view names contestant c when the set-up was never told.
inline constexpr const char* kUnnamed = "contestant";

// What became of a contestant's answer in this question.
enum class Answer : std::uint8_t { None, Correct, Wrong };

struct Facts {
    bool setup_told = false;
    show::Setup setup;

    show::Phase phase = show::Phase::SlideShow;
    bool phase_told = false;
    int phase_contestant = 0;  // as told with the phase

    int question = 0;                            // the last question opened, 0 before the first
    std::vector<show::Buzz> buzzes;              // that question's buzz order, as appended
    std::array<Answer, kContestants> answers{};  // that question's verdicts

    std::array<int, kContestants> button_owner{};  // contestant of each button 1-4, 0 none
    std::array<std::int32_t, kContestants> scores{};

    show::Entry entry;  // the score entry as it stands (ScoreEntry, Scoreboard)

    std::string resumed_from;   // the record this run went on from, as given; empty for a new show
    std::string record_path;    // the press record this run writes; empty for none
    int resumed_questions = 0;  // the questions that record had opened: this run's numbers go on from it
    // Why the press record stopped being written (record::stopped_note), "" while it is written;
    // the frontend copies it in before it composes the view (any thread may stop the record).
    std::string record_stopped;
    std::string phones_url;  // where phones join (--phones), while they may; empty otherwise

    std::int64_t start_us = -1;    // when the show began (the display opened), -1 before
    std::uint32_t generation = 0;  // counts the changes, for a frontend that redraws on them
};

void note_setup(Facts& facts, const show::Setup& setup);
void note_phase(Facts& facts, show::Phase phase, int contestant);
// A question opened: its buzz order and verdicts start afresh.
void note_question(Facts& facts, int number);
// Entries outside a question (registration's claims, presses taken in while a lock ends) belong
// to no question's order and are left out.
void note_buzz(Facts& facts, const show::Buzz& entry);
void note_verdict(Facts& facts, int contestant, bool correct);
void note_score(Facts& facts, int contestant, std::int32_t score);
void note_owner(Facts& facts, int button, int contestant);
void note_entry(Facts& facts, const show::Entry& entry);
void note_resumed(Facts& facts, const char* record_path, int questions);
// The press record this run writes (null or empty: none).
void note_record(Facts& facts, const char* record_path);
// The show began at now_us (the frontend's clock, as the buzz stamps are).
void note_show_started(Facts& facts, std::int64_t now_us);

// The number of the last question opened, this run's or, before its first, the record's (0 for none).
int last_question(const Facts& facts);
// The question the host is on: the last one opened, or the next one while the lock holds.
int current_question(const Facts& facts);

// Whether phones may be joining now, so that the joining URL's QR code is worth the room it takes:
// phones are served and this run has opened no question yet (a resumed run's phones join anew:
// the code is this run's), or registration runs.
bool phones_may_join(const Facts& facts);

// Whether the phase told last belongs to the question opened last: its buzzes and verdicts count.
bool in_question(const Facts& facts);
// The button (1-4) contestant owns, 0 for none.
int button_of(const Facts& facts, int contestant);
// Whether the view lists contestant: one with a PLAYER list or a buzzer.
bool listed(const Facts& facts, int contestant);
// Contestant c's name as CP437 bytes (the set-up's, else "contestant c").
std::string name_of(const Facts& facts, int contestant);

}  // namespace host_view
