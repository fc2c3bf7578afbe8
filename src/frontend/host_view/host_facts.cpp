#include "frontend/host_view/host_facts.h"

#include <cstddef>

namespace host_view {
namespace {

bool is_contestant(int c) { return c >= 1 && c <= kContestants; }
std::size_t index(int c) { return static_cast<std::size_t>(c - 1); }

}  // namespace

void note_setup(Facts& facts, const show::Setup& setup) {
    facts.setup = setup;
    facts.setup_told = true;
    ++facts.generation;
}

void note_phase(Facts& facts, show::Phase phase, int contestant) {
    facts.phase = phase;
    facts.phase_contestant = contestant;
    facts.phase_told = true;
    ++facts.generation;
}

void note_question(Facts& facts, int number) {
    facts.question = number;
    facts.buzzes.clear();
    facts.answers.fill(Answer::None);
    ++facts.generation;
}

void note_buzz(Facts& facts, const show::Buzz& entry) {
    if (facts.question == 0 || !in_question(facts)) return;
    facts.buzzes.push_back(entry);
    ++facts.generation;
}

void note_verdict(Facts& facts, int contestant, bool correct) {
    if (!is_contestant(contestant)) return;
    facts.answers[index(contestant)] = correct ? Answer::Correct : Answer::Wrong;
    ++facts.generation;
}

void note_score(Facts& facts, int contestant, std::int32_t score) {
    if (!is_contestant(contestant)) return;
    facts.scores[index(contestant)] = score;
    ++facts.generation;
}

void note_owner(Facts& facts, int button, int contestant) {
    if (button < 1 || button > kContestants) return;
    facts.button_owner[static_cast<std::size_t>(button - 1)] = contestant;
    ++facts.generation;
}

void note_entry(Facts& facts, const show::Entry& entry) {
    facts.entry = entry;
    ++facts.generation;
}

void note_resumed(Facts& facts, const char* record_path, int questions) {
    facts.resumed_from = record_path != nullptr ? record_path : "";
    facts.resumed_questions = questions;
    ++facts.generation;
}

void note_record(Facts& facts, const char* record_path) {
    facts.record_path = record_path != nullptr ? record_path : "";
    ++facts.generation;
}

void note_show_started(Facts& facts, std::int64_t now_us) {
    facts.start_us = now_us;
    ++facts.generation;
}

int last_question(const Facts& facts) { return facts.question != 0 ? facts.question : facts.resumed_questions; }

int current_question(const Facts& facts) {
    const int last = last_question(facts);
    return facts.phase_told && facts.phase == show::Phase::Locked ? last + 1 : last;
}

bool phones_may_join(const Facts& facts) {
    if (facts.phones_url.empty()) return false;
    return facts.question == 0 || (facts.phase_told && facts.phase == show::Phase::Registration);
}

bool in_question(const Facts& facts) {
    if (!facts.phase_told) return false;
    switch (facts.phase) {
        case show::Phase::Open:
        case show::Phase::Answering:
        case show::Phase::ScoreEntry:
        case show::Phase::Scoreboard:
        case show::Phase::NoAnswer:
        case show::Phase::AllWrong: return true;
        case show::Phase::SlideShow:
        case show::Phase::Registration:
        case show::Phase::Locked:
        case show::Phase::Credits: return false;
    }
    return false;
}

int button_of(const Facts& facts, int contestant) {
    for (int button = 1; button <= kContestants; ++button)
        if (facts.button_owner[static_cast<std::size_t>(button - 1)] == contestant) return button;
    return 0;
}

bool listed(const Facts& facts, int contestant) {
    if (!is_contestant(contestant)) return false;
    return (facts.setup_told && facts.setup.contestants[index(contestant)].plays) || button_of(facts, contestant) != 0;
}

std::string name_of(const Facts& facts, int contestant) {
    if (facts.setup_told && is_contestant(contestant)) return facts.setup.contestants[index(contestant)].name;
    return std::string(kUnnamed) + " " + std::to_string(contestant);
}

}  // namespace host_view
