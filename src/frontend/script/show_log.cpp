// The show's events as LOG lines (see virtual_machine.h for their forms), into the host view, and
// into the press record when --record names one (frontend/record/), stamped with the virtual
// time. Phases, the set-up and score entry as it is typed go to the host view (and the set-up to
// the record) only: the LOG keeps to what scenarios check.
#include <string>

#include "frontend/record/press_record.h"
#include "frontend/record/show_lines.h"
#include "frontend/script/host_view.h"
#include "frontend/script/virtual_machine.h"
#include "show/resume_state.h"
#include "show/show_events.h"

namespace show {
namespace {

std::int64_t now_us() { return script::now_ms() * 1000; }

}  // namespace

void phase(Phase phase, int contestant) { host_view::note_phase(script::host_facts(), phase, contestant); }

void question(int number) {
    script::log_line("question " + std::to_string(number));
    record::write_line(record::question_line(now_us(), number));
    host_view::note_question(script::host_facts(), number);
}

void buzz(const Buzz& entry) {
    script::log_line("buzz " + std::to_string(entry.contestant) + " " + std::to_string(entry.position) +
                     (entry.tie ? " tie" : ""));
    record::write_line(record::buzz_line(entry));
    host_view::note_buzz(script::host_facts(), entry);
}

void verdict(int contestant, bool correct) {
    script::log_line("verdict " + std::to_string(contestant) + (correct ? " correct" : " incorrect"));
    record::write_line(record::verdict_line(now_us(), contestant, correct));
    host_view::note_verdict(script::host_facts(), contestant, correct);
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    script::log_line("score " + std::to_string(contestant) + " " + std::to_string(amount) + " " +
                     std::to_string(score));
    record::write_line(record::score_line(now_us(), contestant, amount, score));
    host_view::note_score(script::host_facts(), contestant, score);
}

void owner(int line, int contestant) {
    script::log_line("owner " + std::to_string(line) + " " + std::to_string(contestant));
    record::write_line(record::owner_line(now_us(), line, contestant));
    host_view::note_owner(script::host_facts(), line, contestant);
}

// Only the record names the contestants (its first line): the LOG of every run would grow a line
// otherwise.
void setup(const Setup& setup) {
    record::set_opening_line(record::quiz_line(now_us(), setup.contestants));
    host_view::note_setup(script::host_facts(), setup);
}

void entry(const Entry& entry) { host_view::note_entry(script::host_facts(), entry); }

void resumed(const char* record_path) {
    script::log_line(std::string("resumed ") + record_path);
    if (const show::ResumeState* state = show::resume_state())
        record::write_line(record::resumed_line(now_us(), *state));
    host_view::note_resumed(script::host_facts(), record_path);
}

}  // namespace show
