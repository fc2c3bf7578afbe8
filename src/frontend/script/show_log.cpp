// The show's events as LOG lines (see virtual_machine.h for their forms).
#include <string>

#include "frontend/script/virtual_machine.h"
#include "pc/show_events.h"

namespace pc::show {

// Phases are for a host view; the LOG keeps to what scenarios check.
void phase(Phase, int) {}

void question(int number) { script::log_line("question " + std::to_string(number)); }

void buzz(const Buzz& entry) {
    script::log_line("buzz " + std::to_string(entry.contestant) + " " + std::to_string(entry.position) +
                     (entry.tie ? " tie" : ""));
}

void verdict(int contestant, bool correct) {
    script::log_line("verdict " + std::to_string(contestant) + (correct ? " correct" : " incorrect"));
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    script::log_line("score " + std::to_string(contestant) + " " + std::to_string(amount) + " " +
                     std::to_string(score));
}

void owner(int line, int contestant) {
    script::log_line("owner " + std::to_string(line) + " " + std::to_string(contestant));
}

}  // namespace pc::show
