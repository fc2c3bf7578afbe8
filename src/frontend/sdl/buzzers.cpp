#include "frontend/sdl/buzzers.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "cli/command_line.h"
#include "frontend/linux_input/monotonic_clock.h"
#include "frontend/linux_system/trace.h"
#include "frontend/record/json_line.h"
#include "frontend/record/press_record.h"
#include "frontend/sdl/joystick_fallback.h"
#include "pc/ascii.h"
#include "pc/game_port.h"

namespace sdl {
namespace {

constexpr int kKeyboardButtons = 4;

// Written by the input thread (and by boot before it starts), under the mutex, which also keeps
// the record's device lines in step with the table.
std::mutex g_table_mutex;
BuzzerTable g_table;
std::uint8_t g_pushed_lines = pc::kGamePortButtonLines;
std::vector<TableEvent> g_events;
std::atomic<void (*)(const TableEvent&)> g_listener{nullptr};
std::atomic<std::uint32_t> g_table_generation{0};

// Main line.
std::uint8_t g_keyboard_down = 0;
// This intake's keyboard buzzer reports, each with its SDL event time.
struct KeyReport {
    linux_input::Report report;
    std::uint32_t sdl_ms = 0;
};
std::vector<KeyReport> g_keyboard_reports;
bool g_started = false;

std::atomic<std::uint32_t> g_wake_type{static_cast<std::uint32_t>(-1)};
std::atomic<bool> g_wake_posted{false};
std::atomic<bool> g_fallback_wanted{false};

std::mutex g_unreadable_mutex;
std::vector<std::string> g_unreadable;  // event devices the input thread cannot read

void wake_main_line() {
    const std::uint32_t type = g_wake_type.load();
    if (type == static_cast<std::uint32_t>(-1) || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    if (g_wake_posted.exchange(true)) return;  // the one posted before is not taken yet
    SDL_Event event{};
    event.type = type;
    if (SDL_PushEvent(&event) <= 0) g_wake_posted.store(false);
}

void record_device(const TableEvent& e) {
    const linux_input::DeviceInfo empty;
    const linux_input::DeviceInfo& info = e.info ? *e.info : empty;
    record::JsonLine line(e.kind == TableEvent::Kind::Attached ? "device" : "device_removed", e.t_us);
    line.number_or_null("slot", e.slot, -1).string("name", info.name);
    if (info.path.empty())
        line.null("path");
    else
        line.string("path", info.path);
    line.string("source", linux_input::source_word(info.source));
    if (e.kind == TableEvent::Kind::Attached) line.number("buttons", info.button_count);
    record::write_line(line.text());
}

void record_event(const TableEvent& e) {
    switch (e.kind) {
        case TableEvent::Kind::Attached:
        case TableEvent::Kind::Removed: record_device(e); return;
        case TableEvent::Kind::Press:
        case TableEvent::Kind::Release:
            record::write_line(record::JsonLine(e.kind == TableEvent::Kind::Press ? "press" : "release", e.t_us)
                                   .number_or_null("slot", e.slot, -1)
                                   .number("button", e.button)
                                   .number_or_null("line", e.line, 0)
                                   .text());
            return;
    }
}

// The input thread's callback: one merged change onto the port.
void on_change(const linux_input::MergedChange& change) {
    std::lock_guard lock(g_table_mutex);
    g_events.clear();
    const std::uint8_t lines = table_apply(g_table, change, g_events);
    if (!g_events.empty()) g_table_generation.fetch_add(1);
    void (*listener)(const TableEvent&) = g_listener.load();
    for (const TableEvent& e : g_events) {
        record_event(e);
        if (listener != nullptr) listener(e);
    }
    pc::game_port_set_attached(!g_table.devices.empty());
    if (lines == g_pushed_lines) return;
    g_pushed_lines = lines;
    pc::game_port_push_lines(lines, change.t_us);
    linux_system::trace(SDL_GetTicks(), "port 0x%02X stamp_us %" PRId64 " pushed_us %" PRId64, lines, change.t_us,
                        linux_input::monotonic_us());
    wake_main_line();
}

// The device's own name, from sysfs, which anyone may read.
std::string sysfs_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::ifstream in("/sys/class/input/" + path.substr(slash == std::string::npos ? 0 : slash + 1) + "/device/name");
    std::string name;
    std::getline(in, name);
    return name;
}

void on_unreadable(const std::vector<linux_input::UnreadableDevice>& devices) {
    std::string text = devices.size() == 1 ? "QuizBell: a buzzer cannot be read with time stamps:\n"
                                           : "QuizBell: these buzzers cannot be read with time stamps:\n";
    {
        std::lock_guard lock(g_unreadable_mutex);
        for (const linux_input::UnreadableDevice& d : devices) {
            g_unreadable.push_back(d.path);
            const std::string name = pc::terminal_text(sysfs_name(d.path));
            text += "  " + pc::terminal_text(d.path) + (name.empty() ? "" : " (" + name + ")") + ": " + d.why + ": " +
                    std::strerror(d.error) + "\n";
        }
    }
    text += std::string("  SDL reads ") + (devices.size() == 1 ? "it" : "them") +
            " instead, where presses taken in together count as ties. The manual's chapter on buzzers "
            "says how to give QuizBell access (a udev rule).\n";
    std::fputs(text.c_str(), stderr);
    g_fallback_wanted.store(true);
    wake_main_line();
}

void on_wake() { wake_main_line(); }

// SDL event times (milliseconds on SDL's clock) on the merge's clock, against one reading of
// both clocks, so that events of the same millisecond get the same stamp.
struct SdlClock {
    std::uint32_t ticks_ms = SDL_GetTicks();
    std::int64_t now_us = linux_input::monotonic_us();
    std::int64_t stamp_us(std::uint32_t sdl_ms) const {
        const auto ago_ms = static_cast<std::int32_t>(ticks_ms - sdl_ms);
        return now_us - std::int64_t{1000} * std::max<std::int32_t>(0, ago_ms);
    }
};

bool is_event_node_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.rfind("event", 0) == 0;
}

}  // namespace

bool buzzers_start() {
    g_table = BuzzerTable{};
    g_table_generation.fetch_add(1);
    g_pushed_lines = pc::kGamePortButtonLines;
    g_keyboard_down = 0;
    g_keyboard_reports.clear();
    g_wake_posted.store(false);
    g_fallback_wanted.store(false);
    {
        std::lock_guard lock(g_unreadable_mutex);
        g_unreadable.clear();
    }
    const Uint32 type = SDL_RegisterEvents(1);
    g_wake_type.store(type);
    linux_input::InputSetup setup;
    setup.dir = buzzer_input_dir();
    setup.settle_us = kSettleUs;
    setup.tie_window_us = std::int64_t{1000} * cli::options().tie_window_ms;
    setup.on_change = on_change;
    setup.on_unreadable = on_unreadable;
    setup.on_wake = on_wake;
    g_started = linux_input::input_start(setup);
    pc::game_port_set_attached(!g_table.devices.empty());
    if (g_fallback_wanted.exchange(false)) fallback_open();
    return g_started;
}

record::Open buzzers_open_record(const cli::Options& options, std::string& message) {
    std::lock_guard lock(g_table_mutex);
    const record::Open result = record::open_file(options, true, message);
    if (result != record::Open::Opened) return result;
    const std::int64_t now_us = linux_input::monotonic_us();
    record::write_line(record::JsonLine("device", now_us)
                           .null("slot")
                           .string("name", kKeyboardBuzzersName)
                           .null("path")
                           .string("source", "keyboard")
                           .number("buttons", kKeyboardButtons)
                           .text());
    for (const TableDevice& device : g_table.devices)
        record_device({TableEvent::Kind::Attached, now_us, device.state.slot, 0, 0, device.info});
    return result;
}

void buzzers_close() {
    fallback_close();
    linux_input::input_stop();
    g_started = false;
    {
        std::lock_guard lock(g_table_mutex);
        g_table = BuzzerTable{};
    }
    g_table_generation.fetch_add(1);
    g_keyboard_down = 0;
    g_keyboard_reports.clear();
    pc::game_port_set_attached(false);
    if (g_pushed_lines != pc::kGamePortButtonLines)
        pc::game_port_push_lines(pc::kGamePortButtonLines, linux_input::monotonic_us());
    g_pushed_lines = pc::kGamePortButtonLines;
    g_wake_type.store(static_cast<std::uint32_t>(-1));
}

void buzzers_handle_event(const SDL_Event& event) {
    if (event.type == g_wake_type.load()) {
        g_wake_posted.store(false);
        return;
    }
    fallback_handle_event(event);
}

void buzzers_key(int button, bool down, std::uint32_t sdl_ms) {
    if (button < 1 || button > kContestantButtons) return;
    const auto bit = static_cast<std::uint8_t>(1u << (button - 1));
    const auto held = static_cast<std::uint8_t>(down ? (g_keyboard_down | bit) : (g_keyboard_down & ~bit));
    if (held == g_keyboard_down) return;
    linux_input::Report report;
    report.device = kKeyboardDevice;
    report.down = held;
    report.changed = held ^ g_keyboard_down;
    g_keyboard_down = held;
    if (g_started) {
        g_keyboard_reports.push_back({report, sdl_ms});
        return;
    }
    // No input thread: the change goes straight on, in the order the keys came.
    report.t_us = SdlClock{}.stamp_us(sdl_ms);
    on_change({report.t_us, {report}});
}

void buzzers_flush() {
    // The intake's keys go to the merge together, so they are ordered by their times among
    // themselves even when taken in after their settle window.
    if (!g_keyboard_reports.empty()) {
        const SdlClock clock;
        std::vector<linux_input::Report> reports;
        for (KeyReport& key : g_keyboard_reports) {
            key.report.t_us = clock.stamp_us(key.sdl_ms);
            reports.push_back(key.report);
        }
        g_keyboard_reports.clear();
        linux_input::input_submit(reports);
    }
    if (g_fallback_wanted.exchange(false)) {
        if (fallback_is_open())
            fallback_rescan();
        else
            fallback_open();
    }
    fallback_end_intake();
}

std::uint32_t buzzers_wake_event_type() { return g_wake_type.load(); }

bool buzzers_may_fall_back(const std::string& path) {
    if (path.empty() || !is_event_node_path(path)) return true;
    std::lock_guard lock(g_unreadable_mutex);
    return std::find(g_unreadable.begin(), g_unreadable.end(), path) != g_unreadable.end() &&
           !linux_input::input_reads_path(path);
}

void buzzers_settle() { linux_input::input_wait_settled(); }

void buzzers_set_listener(void (*listener)(const TableEvent& event)) { g_listener.store(listener); }

std::vector<linux_input::DeviceStatus> buzzer_device_list() {
    return linux_input::list_buzzer_devices(buzzer_input_dir());
}

BuzzerTable buzzers_table() {
    std::lock_guard lock(g_table_mutex);
    return g_table;
}

std::uint32_t buzzers_table_generation() { return g_table_generation.load(); }

std::string buzzer_input_dir() {
    const char* dir = std::getenv(kInputDirVariable);
    return dir != nullptr ? dir : "";
}

}  // namespace sdl
