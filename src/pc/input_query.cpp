#include "pc/input_query.h"

#include <array>

#include "pc/host.h"

namespace pc::detail {

namespace {
// Only the main line queries; the timer tick's port reads bypass this.
std::array<unsigned, static_cast<int>(Query::Count)> g_last{};
std::array<bool, static_cast<int>(Query::Count)> g_seen{};
}  // namespace

void begin_query() {
    host::poll_events();
    stop_if_requested();
}

void end_query(Query query, unsigned value) {
    const auto i = static_cast<std::size_t>(query);
    if (g_seen[i] && g_last[i] == value) {
        host::wait_for_input(1);
        stop_if_requested();
    }
    g_seen[i] = true;
    g_last[i] = value;
}

}  // namespace pc::detail
