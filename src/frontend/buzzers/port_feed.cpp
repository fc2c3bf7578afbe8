#include "frontend/buzzers/port_feed.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "frontend/buzzers/device_record.h"
#include "frontend/sources/monotonic_clock.h"
#include "pc/game_port.h"

namespace buzzers {
namespace {

// Written by the input thread (and by boot before it starts), under the mutex, which also keeps
// the record's device lines in step with the table.
struct Feed {
    std::mutex mutex;
    DeviceTable table;
    std::uint8_t pushed_lines = pc::kGamePortButtonLines;
    std::vector<TableEvent> events;
    void (*pushed)(std::uint8_t lines, std::int64_t stamp_us) = nullptr;
};

Feed g_feed;
std::atomic<void (*)(const TableEvent&)> g_listener{nullptr};
std::atomic<std::uint32_t> g_generation{0};

}  // namespace

void feed_reset(void (*pushed)(std::uint8_t lines, std::int64_t stamp_us)) {
    g_feed.table = DeviceTable{};
    g_generation.fetch_add(1);
    g_feed.pushed_lines = pc::kGamePortButtonLines;
    g_feed.pushed = pushed;
}

void feed_change(const sources::MergedChange& change) {
    std::lock_guard lock(g_feed.mutex);
    g_feed.events.clear();
    const std::uint8_t lines = table_apply(g_feed.table, change, g_feed.events);
    const bool marked = std::any_of(change.reports.begin(), change.reports.end(),
                                    [](const sources::Report& r) { return r.kind == sources::ReportKind::Flooding; });
    if (!g_feed.events.empty() || marked) g_generation.fetch_add(1);
    void (*listener)(const TableEvent&) = g_listener.load();
    for (const TableEvent& e : g_feed.events) {
        record_event(e);
        if (listener != nullptr) listener(e);
    }
    pc::game_port_set_attached(table_has_attached(g_feed.table));
    if (lines == g_feed.pushed_lines) return;
    g_feed.pushed_lines = lines;
    pc::game_port_push_lines(lines, change.t_us);
    if (g_feed.pushed != nullptr) g_feed.pushed(lines, change.t_us);
}

void feed_close() {
    {
        std::lock_guard lock(g_feed.mutex);
        g_feed.table = DeviceTable{};
    }
    g_generation.fetch_add(1);
    pc::game_port_set_attached(false);
    if (g_feed.pushed_lines != pc::kGamePortButtonLines)
        pc::game_port_push_lines(pc::kGamePortButtonLines, sources::monotonic_us());
    g_feed.pushed_lines = pc::kGamePortButtonLines;
}

record::Open feed_open_record(const cli::Options& options, std::string& message) {
    std::lock_guard lock(g_feed.mutex);
    const record::Open result = record::open_file(options, true, message);
    if (result == record::Open::Opened) record_devices(g_feed.table, sources::monotonic_us());
    return result;
}

void feed_set_listener(void (*listener)(const TableEvent& event)) { g_listener.store(listener); }

DeviceTable table_copy() {
    std::lock_guard lock(g_feed.mutex);
    return g_feed.table;
}

std::uint32_t table_generation() { return g_generation.load(); }

}  // namespace buzzers
