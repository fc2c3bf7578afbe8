// The show's events into the press record (see press_record.h for the file, pc/show_events.h for
// the events), and into the host view (host_window.h). Phases, the set-up, score entry as it is
// typed and a resume go to the host view only: the record keeps to what happened.
#include "frontend/host_view/host_facts.h"
#include "frontend/linux_input/monotonic_clock.h"
#include "frontend/sdl/host_window.h"
#include "frontend/sdl/json_line.h"
#include "frontend/sdl/press_record.h"
#include "pc/show_events.h"

namespace pc::show {
namespace {

constexpr int kGapDigits = 3;  // microseconds
// The stamp of the entry that opened the buzz order: the gaps are measured from it.
std::int64_t g_first_buzz_us = 0;

std::int64_t now_us() { return linux_input::monotonic_us(); }

}  // namespace

void phase(Phase phase, int contestant) { host_view::note_phase(sdl::host_facts(), phase, contestant); }

void question(int number) {
    sdl::record_line(sdl::JsonLine("question", now_us()).number("number", number).text());
    host_view::note_question(sdl::host_facts(), number);
}

void buzz(const Buzz& entry) {
    if (entry.position == 1) g_first_buzz_us = entry.t_us;
    sdl::JsonLine line("buzz", entry.t_us);
    line.number_or_null("contestant", entry.contestant, 0)
        .number("line", entry.button)
        .number("position", entry.position)
        .decimal("gap_ms", static_cast<double>(entry.t_us - g_first_buzz_us) / 1000.0, kGapDigits);
    if (entry.tie) line.boolean("tie", true);
    sdl::record_line(line.text());
    host_view::note_buzz(sdl::host_facts(), entry);
}

void verdict(int contestant, bool correct) {
    sdl::record_line(
        sdl::JsonLine("verdict", now_us()).number("contestant", contestant).boolean("correct", correct).text());
    host_view::note_verdict(sdl::host_facts(), contestant, correct);
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    sdl::record_line(sdl::JsonLine("score", now_us())
                         .number("contestant", contestant)
                         .number("amount", amount)
                         .number("score", score)
                         .text());
    host_view::note_score(sdl::host_facts(), contestant, score);
}

void owner(int line, int contestant) {
    sdl::record_line(sdl::JsonLine("owner", now_us()).number("line", line).number("contestant", contestant).text());
    host_view::note_owner(sdl::host_facts(), line, contestant);
}

void setup(const Setup& setup) { host_view::note_setup(sdl::host_facts(), setup); }

void entry(const Entry& entry) { host_view::note_entry(sdl::host_facts(), entry); }

void resumed(const char* record_path) { host_view::note_resumed(sdl::host_facts(), record_path); }

}  // namespace pc::show
