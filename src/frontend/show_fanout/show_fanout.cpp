// The show's seam, defined once for every frontend (show_fanout.h). Each event goes to the LOG
// (its words: see frontend/script/virtual_machine.h), then the record, then the host view.
#include "frontend/show_fanout/show_fanout.h"

#include "frontend/record/press_record.h"
#include "frontend/record/show_lines.h"
#include "show/resume_state.h"
#include "show/show_events.h"

namespace show {
namespace {

std::int64_t now_us() { return show_fanout::sinks().now_us(); }
host_view::Facts& facts() { return show_fanout::sinks().facts(); }

void log(const std::string& what) {
    if (show_fanout::sinks().log != nullptr) show_fanout::sinks().log(what);
}

}  // namespace

void phase(Phase phase, int contestant) { host_view::note_phase(facts(), phase, contestant); }

void question(int number) {
    log("question " + std::to_string(number));
    record::write_line(record::question_line(now_us(), number));
    host_view::note_question(facts(), number);
}

void buzz(const Buzz& entry) {
    log("buzz " + std::to_string(entry.contestant) + " " + std::to_string(entry.position) + (entry.tie ? " tie" : ""));
    record::write_line(record::buzz_line(entry));
    host_view::note_buzz(facts(), entry);
}

void verdict(int contestant, bool correct) {
    log("verdict " + std::to_string(contestant) + (correct ? " correct" : " incorrect"));
    record::write_line(record::verdict_line(now_us(), contestant, correct));
    host_view::note_verdict(facts(), contestant, correct);
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    log("score " + std::to_string(contestant) + " " + std::to_string(amount) + " " + std::to_string(score));
    record::write_line(record::score_line(now_us(), contestant, amount, score));
    host_view::note_score(facts(), contestant, score);
}

void owner(int button, int contestant) {
    log("owner " + std::to_string(button) + " " + std::to_string(contestant));
    record::write_line(record::owner_line(now_us(), button, contestant));
    host_view::note_owner(facts(), button, contestant);
}

// Only the record names the contestants (its first line, written when it opens if it is not open
// yet): the LOG of every run would grow a line otherwise.
void setup(const Setup& setup) {
    record::set_opening_line(record::quiz_line(now_us(), setup.contestants));
    host_view::note_setup(facts(), setup);
}

void entry(const Entry& entry) { host_view::note_entry(facts(), entry); }

void resumed(const char* record_path) {
    log(std::string("resumed ") + record_path);
    const ResumeState* state = resume_state();
    if (state != nullptr) record::write_line(record::resumed_line(now_us(), *state));
    host_view::note_resumed(facts(), record_path, state != nullptr ? state->questions : 0);
}

}  // namespace show
