#include "pc/game_port.h"

#include <array>
#include <atomic>
#include <mutex>

#include "pc/input_query.h"

namespace pc {
namespace {

// Queued line changes, a fixed ring: the main line and the tick thread apply them (one per read),
// the frontend queues them from the main line. No allocation, so the tick's read never frees or
// takes memory. When the ring is full the oldest change is applied at once to make room: the
// lines then skip one intermediate state, but the latest state is never lost.
constexpr std::size_t kPendingSlots = 1024;

struct PortState {
    std::mutex mutex;  // guards the ring; held for a few instructions
    std::array<std::uint8_t, kPendingSlots> pending{};
    std::size_t head = 0;   // oldest queued change
    std::size_t count = 0;
    std::atomic<std::size_t> queued{0};  // count, readable without the lock
    std::atomic<std::uint8_t> lines{kGamePortButtonLines};
    std::atomic<bool> attached{true};
};

PortState g_port;

void apply_one_locked() {
    if (g_port.count == 0) return;
    g_port.lines.store(g_port.pending[g_port.head]);
    g_port.head = (g_port.head + 1) % kPendingSlots;
    --g_port.count;
    g_port.queued.store(g_port.count);
}

std::uint8_t port_byte() {
    return static_cast<std::uint8_t>((g_port.lines.load() & kGamePortButtonLines) |
                                     (g_port.attached.load() ? 0 : kGamePortAxisLines));
}

}  // namespace

std::uint8_t game_port_read() {
    detail::begin_query();
    bool found_waiting = false;
    if (g_port.queued.load() != 0) {
        std::lock_guard lock(g_port.mutex);
        found_waiting = g_port.count != 0;  // the tick may have applied it meanwhile
        apply_one_locked();
    }
    const std::uint8_t value = port_byte();
    detail::end_query(detail::Query::GamePort, value, found_waiting);
    return value;
}

std::uint8_t game_port_read_tick() {
    // Never waits: when the frontend holds the lock, this read sees the lines as they are and the
    // queued change waits for the next read.
    if (g_port.queued.load() != 0 && g_port.mutex.try_lock()) {
        apply_one_locked();
        g_port.mutex.unlock();
    }
    return port_byte();
}

void game_port_push_lines(std::uint8_t lines) {
    std::lock_guard lock(g_port.mutex);
    if (g_port.count == kPendingSlots) apply_one_locked();
    g_port.pending[(g_port.head + g_port.count) % kPendingSlots] =
        static_cast<std::uint8_t>(lines & kGamePortButtonLines);
    ++g_port.count;
    g_port.queued.store(g_port.count);
}

void game_port_set_attached(bool attached) { g_port.attached.store(attached); }

void game_port_reset() {
    std::lock_guard lock(g_port.mutex);
    g_port.head = 0;
    g_port.count = 0;
    g_port.queued.store(0);
    g_port.lines.store(kGamePortButtonLines);
    g_port.attached.store(true);
}

}  // namespace pc
