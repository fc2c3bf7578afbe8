#include "pc/input_query.h"

#include <array>

#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/platform.h"

namespace pc::detail {
namespace {

constexpr auto kQueries = static_cast<std::size_t>(Query::Count);

// Only the main line queries; the timer tick's port reads bypass this.
struct QueryState {
    std::array<unsigned, kQueries> last{};
    std::array<bool, kQueries> seen{};
};

QueryState g_queries;
std::int64_t g_wake_at_ms = kNoDeadline;

// The program's deadline for the next wait, once it has not passed yet.
std::int64_t next_deadline_ms() {
    if (g_wake_at_ms != kNoDeadline && g_wake_at_ms <= platform::clock_ms()) g_wake_at_ms = kNoDeadline;
    return g_wake_at_ms;
}

}  // namespace

void begin_query() {
    platform::poll_events();
    stop_if_requested();
}

void end_query(Query query, unsigned value, bool found_waiting) {
    const auto i = static_cast<std::size_t>(query);
    if (g_queries.seen[i] && g_queries.last[i] == value && !found_waiting) {
        platform::wait_for_input(next_deadline_ms());
        stop_if_requested();
    }
    g_queries.seen[i] = true;
    g_queries.last[i] = value;
}

}  // namespace pc::detail

namespace pc {

void wake_at_ms(std::int64_t at_ms) { detail::g_wake_at_ms = at_ms; }

}  // namespace pc
