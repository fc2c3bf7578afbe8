#include "frontend/sources/keyboard/keyboard_buzzers.h"

#include <algorithm>
#include <vector>

namespace sources::keyboard {
namespace {

// This intake's changes, each with its event time.
struct KeyReport {
    Report report;
    std::uint32_t event_ms = 0;
};

// Main line.
struct Keys {
    std::uint8_t held = 0;  // bit b: button b+1
    std::vector<KeyReport> intake;
};

Keys g_keys;

void let_go() { g_keys = Keys{}; }

}  // namespace

const Source kSource{let_go, let_go, nullptr};

const SourceInfo& info() {
    static const SourceInfo keyboard{&kKind, "keyboard F5-F8", "keyboard F5-F8", "", kButtons, "", "", false};
    return keyboard;
}

std::int64_t EventClock::stamp_us(std::uint32_t event_ms) const {
    const auto ago_ms = static_cast<std::int32_t>(now_ms - event_ms);
    return now_us - std::int64_t{1000} * std::max<std::int32_t>(0, ago_ms);
}

void key(int button, bool down, std::uint32_t event_ms) {
    if (button < 1 || button > kButtons) return;
    const auto bit = static_cast<std::uint8_t>(1u << (button - 1));
    const auto held = static_cast<std::uint8_t>(down ? (g_keys.held | bit) : (g_keys.held & ~bit));
    if (held == g_keys.held) return;
    g_keys.held = held;
    Report report;
    report.device = kDevice;
    report.down = held;
    g_keys.intake.push_back({report, event_ms});
}

void end_intake(const EventClock& clock) {
    if (g_keys.intake.empty()) return;
    std::vector<Report> reports;
    for (KeyReport& key : g_keys.intake) {
        key.report.t_us = clock.stamp_us(key.event_ms);
        reports.push_back(key.report);
    }
    g_keys.intake.clear();
    submit(reports);
}

}  // namespace sources::keyboard
