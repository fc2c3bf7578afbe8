// The show's events into the press record (see press_record.h for the file, pc/show_events.h for
// the events).
#include "frontend/linux_input/monotonic_clock.h"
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

// The host view of a later issue takes the phases; the record keeps to what happened.
void phase(Phase, int) {}

void question(int number) {
    sdl::record_line(sdl::JsonLine("question", now_us()).number("number", number).text());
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
}

void verdict(int contestant, bool correct) {
    sdl::record_line(
        sdl::JsonLine("verdict", now_us()).number("contestant", contestant).boolean("correct", correct).text());
}

void score(int contestant, std::int32_t amount, std::int32_t score) {
    sdl::record_line(sdl::JsonLine("score", now_us())
                         .number("contestant", contestant)
                         .number("amount", amount)
                         .number("score", score)
                         .text());
}

void owner(int line, int contestant) {
    sdl::record_line(sdl::JsonLine("owner", now_us()).number("line", line).number("contestant", contestant).text());
}

}  // namespace pc::show
