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

// The lines and the stamp of the change that brought them, packed into one word so that a read
// sees both of the same change: the stamp (microseconds, never negative) above the 8 line bits.
using PackedLines = std::uint64_t;

PackedLines pack(std::uint8_t lines, std::int64_t t_us) {
    const auto stamp = static_cast<std::uint64_t>(t_us < 0 || t_us > kMaxStampUs ? 0 : t_us);
    return (stamp << 8) | static_cast<std::uint8_t>(lines & kGamePortButtonLines);
}
std::uint8_t lines_of(PackedLines packed) { return static_cast<std::uint8_t>(packed & 0xFF); }
std::int64_t stamp_of(PackedLines packed) { return static_cast<std::int64_t>(packed >> 8); }

struct PortState {
    std::mutex mutex;  // guards the ring; held for a few instructions
    std::array<PackedLines, kPendingSlots> pending{};
    std::size_t head = 0;  // oldest queued change
    std::size_t count = 0;
    std::atomic<std::size_t> queued{0};  // count, readable without the lock
    std::atomic<PackedLines> lines{pack(kGamePortButtonLines, 0)};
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

std::uint8_t port_byte(PackedLines packed) {
    return static_cast<std::uint8_t>((lines_of(packed) & kGamePortButtonLines) |
                                     (g_port.attached.load() ? 0 : kGamePortAxisLines));
}

PackedLines read_main_line() {
    detail::begin_query();
    bool found_waiting = false;
    if (g_port.queued.load() != 0) {
        std::lock_guard lock(g_port.mutex);
        found_waiting = g_port.count != 0;  // the tick may have applied it meanwhile
        apply_one_locked();
    }
    const PackedLines packed = g_port.lines.load();
    detail::end_query(detail::Query::GamePort, port_byte(packed), found_waiting);
    return packed;
}

PackedLines read_tick() {
    // Never waits: when the frontend holds the lock, this read sees the lines as they are and the
    // queued change waits for the next read.
    if (g_port.queued.load() != 0 && g_port.mutex.try_lock()) {
        apply_one_locked();
        g_port.mutex.unlock();
    }
    return g_port.lines.load();
}

}  // namespace

std::uint8_t game_port_read() { return port_byte(read_main_line()); }
std::uint8_t game_port_read_tick() { return port_byte(read_tick()); }

std::uint8_t game_port_read_stamped(std::int64_t& t_us) {
    const PackedLines packed = read_main_line();
    t_us = stamp_of(packed);
    return port_byte(packed);
}

std::uint8_t game_port_read_tick_stamped(std::int64_t& t_us) {
    const PackedLines packed = read_tick();
    t_us = stamp_of(packed);
    return port_byte(packed);
}

void game_port_push_lines(std::uint8_t lines, std::int64_t t_us) {
    std::lock_guard lock(g_port.mutex);
    if (g_port.count == kPendingSlots) apply_one_locked();
    g_port.pending[(g_port.head + g_port.count) % kPendingSlots] = pack(lines, t_us);
    ++g_port.count;
    g_port.queued.store(g_port.count);
}

void game_port_set_attached(bool attached) { g_port.attached.store(attached); }

void game_port_reset() {
    std::lock_guard lock(g_port.mutex);
    g_port.head = 0;
    g_port.count = 0;
    g_port.queued.store(0);
    g_port.lines.store(pack(kGamePortButtonLines, 0));
    g_port.attached.store(true);
}

}  // namespace pc
