#include "pc/input_query.h"

#include <array>

#include "pc/animation.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/platform.h"
#include "pc/video.h"

namespace pc::detail {
namespace {

constexpr auto kQueries = static_cast<std::size_t>(Query::Count);

// A yield of a pass's length: the code may query again before it acts on what it did last.
constexpr std::int64_t kPassPaceMs = 1;

// Only the main line queries; the timer tick's port reads bypass this.
struct QueryState {
    std::array<unsigned, kQueries> last{};
    std::array<bool, kQueries> seen{};
    // Whether the query has yielded since anything last happened: input came, or the program
    // changed the display or the lock flags.
    std::array<bool, kQueries> yielded{};
    std::uint32_t generation = 0;
    std::uint8_t lock_flags = 0;
};

QueryState g_queries;
std::int64_t g_wake_at_ms = kNoDeadline;

// Something happened since the last query: every query's next yield is a pass's length.
void note_activity(bool input) {
    const std::uint32_t generation = display_generation();
    const auto flags = static_cast<std::uint8_t>(keyboard_flags() & kLockFlags);
    if (input || generation != g_queries.generation || flags != g_queries.lock_flags) g_queries.yielded.fill(false);
    g_queries.generation = generation;
    g_queries.lock_flags = flags;
}

// How long a yield of query i may last: until the program's deadline when it keeps a rhythm.
// Without one, the first yield of each query after anything happened lasts a pass (straight-line
// code that queries once on its way, and the first pass of a loop, go on at once), and the next
// ones block until input or the frontend's own deadlines: then the loop waits.
std::int64_t yield_deadline_ms(std::size_t i) {
    if (g_wake_at_ms != kNoDeadline) return g_wake_at_ms;
    if (g_queries.yielded[i]) return kNoDeadline;
    return platform::clock_ms() + kPassPaceMs;
}

}  // namespace

void begin_query() {
    platform::poll_events();
    stop_if_requested();
}

void end_query(Query query, unsigned value, bool found_waiting) {
    const auto i = static_cast<std::size_t>(query);
    const bool repeated = g_queries.seen[i] && g_queries.last[i] == value && !found_waiting;
    note_activity(!repeated);
    if (repeated && animation_decoding()) {
        // The time a wait would idle goes to the next frame of a playing animation instead; the
        // scripted frontend's clock stands still meanwhile, as while the show draws.
        decode_animation_step();
        stop_if_requested();
    } else if (repeated) {
        platform::wait_for_input(yield_deadline_ms(i));
        g_queries.yielded[i] = true;
        stop_if_requested();
    }
    g_queries.seen[i] = true;
    g_queries.last[i] = value;
}

}  // namespace pc::detail

namespace pc {

void wake_at_ms(std::int64_t at_ms) { detail::g_wake_at_ms = at_ms; }

}  // namespace pc
