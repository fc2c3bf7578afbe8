#include "pc/game_port.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "pc/input_query.h"

namespace pc {
namespace {
// The main line and the tick thread both read (and apply queued changes); the frontend queues
// from the main line. The lock is held for a few instructions only.
std::mutex g_mutex;
std::deque<std::uint8_t> g_pending;
std::uint8_t g_lines = kGamePortButtonLines;  // all released
bool g_attached = true;

std::uint8_t read_locked() {
    std::lock_guard lock(g_mutex);
    if (!g_pending.empty()) {
        g_lines = g_pending.front();
        g_pending.pop_front();
    }
    return static_cast<std::uint8_t>((g_lines & kGamePortButtonLines) |
                                     (g_attached ? 0 : kGamePortAxisLines));
}
}  // namespace

std::uint8_t game_port_read() {
    detail::begin_query();
    const std::uint8_t value = read_locked();
    detail::end_query(detail::Query::GamePort, value);
    return value;
}

std::uint8_t game_port_read_tick() { return read_locked(); }

void game_port_push_lines(std::uint8_t lines) {
    std::lock_guard lock(g_mutex);
    g_pending.push_back(static_cast<std::uint8_t>(lines & kGamePortButtonLines));
}

void game_port_set_attached(bool attached) {
    std::lock_guard lock(g_mutex);
    g_attached = attached;
}

void game_port_reset() {
    std::lock_guard lock(g_mutex);
    g_pending.clear();
    g_lines = kGamePortButtonLines;
    g_attached = true;
}

}  // namespace pc
