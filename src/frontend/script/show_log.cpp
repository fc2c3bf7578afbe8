// The show's events as LOG lines (see virtual_machine.h for their forms), and into the press
// record when --record names one (frontend/record/), stamped with the virtual time.
#include <string>

#include "frontend/record/press_record.h"
#include "frontend/record/show_lines.h"
#include "frontend/script/virtual_machine.h"
#include "pc/resume_state.h"
#include "pc/show_events.h"

namespace pc::show {
namespace {

std::int64_t now_us() { return script::now_ms() * 1000; }

}  // namespace

// Phases are for a host view; the LOG keeps to what scenarios check.
void phase(Phase, int) {}

// Only the record names the contestants (its first line): the LOG of every run would grow a line
// otherwise.
void setup(const Setup& setup) {
    record::set_opening_line(record::quiz_line(now_us(), setup.contestants));
}

void resumed(const char* record_path) {
    script::log_line(std::string("resumed ") + record_path);
    if (const pc::ResumeState* state = pc::resume_state())
        record::write_line(record::resumed_line(now_us(), *state));
}

void question(int number) {
    script::log_line("question " + std::to_string(number));
    record::write_line(record::question_line(now_us(), number));
}

void buzz(const Buzz& entry) {
    script::log_line("buzz " + std::to_string(entry.contestant) + " " + std::to_string(entry.position) +
                     (entry.tie ? " tie" : ""));
    record::write_line(record::buzz_line(entry));
}

void verdict(int contestant, bool correct) {
    script::log_line("verdict " + std::to_string(contestant) + (correct ? " correct" : " incorrect"));
    record::write_line(record::verdict_line(now_us(), contestant, correct));
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    script::log_line("score " + std::to_string(contestant) + " " + std::to_string(amount) + " " +
                     std::to_string(score));
    record::write_line(record::score_line(now_us(), contestant, amount, score));
}

void owner(int line, int contestant) {
    script::log_line("owner " + std::to_string(line) + " " + std::to_string(contestant));
    record::write_line(record::owner_line(now_us(), line, contestant));
}

}  // namespace pc::show
