// The show's events into the press record (see frontend/record/ for the file and its lines,
// show/show_events.h for the events), and into the host view (host_window.h). Phases and score
// entry as it is typed go to the host view only: the record keeps to what happened.
#include "frontend/host_view/host_facts.h"
#include "frontend/linux_input/monotonic_clock.h"
#include "frontend/record/press_record.h"
#include "frontend/record/show_lines.h"
#include "frontend/sdl/host_window.h"
#include "show/resume_state.h"
#include "show/show_events.h"

namespace show {
namespace {

std::int64_t now_us() { return linux_input::monotonic_us(); }

}  // namespace

void phase(Phase phase, int contestant) { host_view::note_phase(sdl::host_facts(), phase, contestant); }

void question(int number) {
    record::write_line(record::question_line(now_us(), number));
    host_view::note_question(sdl::host_facts(), number);
}

void buzz(const Buzz& entry) {
    record::write_line(record::buzz_line(entry));
    host_view::note_buzz(sdl::host_facts(), entry);
}

void verdict(int contestant, bool correct) {
    record::write_line(record::verdict_line(now_us(), contestant, correct));
    host_view::note_verdict(sdl::host_facts(), contestant, correct);
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    record::write_line(record::score_line(now_us(), contestant, amount, score));
    host_view::note_score(sdl::host_facts(), contestant, score);
}

void owner(int line, int contestant) {
    record::write_line(record::owner_line(now_us(), line, contestant));
    host_view::note_owner(sdl::host_facts(), line, contestant);
}

// Told before the record opens: its contestants become the record's first line.
void setup(const Setup& setup) {
    record::set_opening_line(record::quiz_line(now_us(), setup.contestants));
    host_view::note_setup(sdl::host_facts(), setup);
}

void entry(const Entry& entry) { host_view::note_entry(sdl::host_facts(), entry); }

void resumed(const char* record_path) {
    if (const show::ResumeState* state = show::resume_state())
        record::write_line(record::resumed_line(now_us(), *state));
    host_view::note_resumed(sdl::host_facts(), record_path);
}

}  // namespace show
