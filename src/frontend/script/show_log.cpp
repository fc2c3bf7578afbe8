// The show's events as LOG lines (see virtual_machine.h for their forms), and into the host view.
// Phases, the set-up, score entry as it is typed and a resume go to the host view only: the LOG
// keeps to what scenarios check.
#include <string>

#include "frontend/script/host_view.h"
#include "frontend/script/virtual_machine.h"
#include "pc/show_events.h"

namespace pc::show {

void phase(Phase phase, int contestant) { host_view::note_phase(script::host_facts(), phase, contestant); }

void question(int number) {
    script::log_line("question " + std::to_string(number));
    host_view::note_question(script::host_facts(), number);
}

void buzz(const Buzz& entry) {
    script::log_line("buzz " + std::to_string(entry.contestant) + " " + std::to_string(entry.position) +
                     (entry.tie ? " tie" : ""));
    host_view::note_buzz(script::host_facts(), entry);
}

void verdict(int contestant, bool correct) {
    script::log_line("verdict " + std::to_string(contestant) + (correct ? " correct" : " incorrect"));
    host_view::note_verdict(script::host_facts(), contestant, correct);
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    script::log_line("score " + std::to_string(contestant) + " " + std::to_string(amount) + " " +
                     std::to_string(score));
    host_view::note_score(script::host_facts(), contestant, score);
}

void owner(int line, int contestant) {
    script::log_line("owner " + std::to_string(line) + " " + std::to_string(contestant));
    host_view::note_owner(script::host_facts(), line, contestant);
}

void setup(const Setup& setup) { host_view::note_setup(script::host_facts(), setup); }

void entry(const Entry& entry) { host_view::note_entry(script::host_facts(), entry); }

void resumed(const char* record_path) { host_view::note_resumed(script::host_facts(), record_path); }

}  // namespace pc::show
