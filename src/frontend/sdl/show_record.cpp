// The show's events into the press record (see frontend/record/ for the file and its lines,
// pc/show_events.h for the events).
#include "frontend/linux_input/monotonic_clock.h"
#include "frontend/record/press_record.h"
#include "frontend/record/show_lines.h"
#include "pc/resume_state.h"
#include "pc/show_events.h"

namespace pc::show {
namespace {

std::int64_t now_us() { return linux_input::monotonic_us(); }

}  // namespace

// The host view of a later issue takes the phases; the record keeps to what happened.
void phase(Phase, int) {}

// Told before the record opens: its contestants become the record's first line.
void setup(const Setup& setup) {
    record::set_opening_line(record::quiz_line(now_us(), setup.contestants));
}

void resumed(const char*) {
    if (const pc::ResumeState* state = pc::resume_state())
        record::write_line(record::resumed_line(now_us(), *state));
}

void question(int number) { record::write_line(record::question_line(now_us(), number)); }

void buzz(const Buzz& entry) { record::write_line(record::buzz_line(entry)); }

void verdict(int contestant, bool correct) {
    record::write_line(record::verdict_line(now_us(), contestant, correct));
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    record::write_line(record::score_line(now_us(), contestant, amount, score));
}

void owner(int line, int contestant) { record::write_line(record::owner_line(now_us(), line, contestant)); }

}  // namespace pc::show
