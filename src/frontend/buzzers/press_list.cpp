#include "frontend/buzzers/press_list.h"

#include <cstdio>

#include "frontend/sources/keyboard/keyboard_buzzers.h"
#include "pc/ascii.h"

namespace buzzers {
namespace {

// What the event's device is called: its place among the devices as the host view counts them
// (from 1), or the keyboard buzzers and a keyboard set, which take no place.
std::string device_label(const TableEvent& e) {
    if (e.slot >= 0) return "device " + std::to_string(e.slot + 1);
    return e.info ? "keyboard set" : "keyboard";
}

const sources::SourceInfo& info_of(const TableEvent& e) { return e.info ? *e.info : sources::keyboard::info(); }

std::string device_line(const TableEvent& e) {
    const sources::SourceInfo& info = info_of(e);
    const std::string name = pc::terminal_text(info.name);
    if (e.kind != TableEvent::Kind::Attached) return device_label(e) + " removed: \"" + name + "\"\n";
    const std::string path = info.path.empty() ? "(no path)" : pc::terminal_text(info.path);
    return device_label(e) + " attached: \"" + name + "\" " + path + ", " + std::to_string(info.button_count) +
           " buttons (" + info.kind->test_note + ")\n";
}

// "+412.337 ms" since the previous press, "(first)" for the first; "held 80.112 ms" for a release.
std::string timing(PressList& list, const TableEvent& e) {
    char text[48] = "";
    const std::pair<int, int> button{e.slot, e.device_button};
    if (e.kind == TableEvent::Kind::Release) {
        const auto since = list.held_since_us.find(button);
        if (since == list.held_since_us.end()) return "held since before";
        std::snprintf(text, sizeof text, "held %.3f ms", static_cast<double>(e.t_us - since->second) / 1000.0);
        list.held_since_us.erase(since);
        return text;
    }
    list.held_since_us[button] = e.t_us;
    if (list.previous_press_us < 0) {
        list.previous_press_us = e.t_us;
        return "(first)";
    }
    std::snprintf(text, sizeof text, "+%.3f ms", static_cast<double>(e.t_us - list.previous_press_us) / 1000.0);
    list.previous_press_us = e.t_us;
    return text;
}

std::string button_line(PressList& list, const TableEvent& e) {
    const sources::SourceInfo& info = info_of(e);
    const std::string button =
        info.kind->button_prefix + std::to_string(info.kind->first_button_number + e.device_button);
    const std::string buzzer = e.port_button != 0 ? "buzzer " + std::to_string(e.port_button) : "no buzzer";
    const std::string when = timing(list, e);
    char line[160];
    std::snprintf(line, sizeof line, "%-7s  %-12s  %-9s  %-9s  %-14s  \"",
                  e.kind == TableEvent::Kind::Press ? "press" : "release", device_label(e).c_str(), button.c_str(),
                  buzzer.c_str(), when.c_str());
    std::string out = line + pc::terminal_text(info.name) + "\"";
    // The reason once, at the press: its release is the same button.
    if (e.kind == TableEvent::Kind::Press && e.port_button == 0 && e.no_buzzer != NoBuzzer::None)
        out += std::string("  (") + no_buzzer_text(e.no_buzzer) + ")";
    return out + "\n";
}

}  // namespace

const char* no_buzzer_text(NoBuzzer why) {
    switch (why) {
        case NoBuzzer::None: break;
        case NoBuzzer::ColouredButton:
            return "a coloured button: the set's red buttons 1, 6, 11 and 16 are the buzzers";
        case NoBuzzer::PastButtonFour: return "only buttons 1 to 4 of this device are buzzers";
        case NoBuzzer::PastDeviceFour: return "with several devices, devices 1 to 4 are buzzers 1 to 4";
    }
    return "";
}

std::string press_list_line(PressList& list, const TableEvent& event) {
    switch (event.kind) {
        case TableEvent::Kind::Attached:
        case TableEvent::Kind::Removed: return device_line(event);
        case TableEvent::Kind::Press:
        case TableEvent::Kind::Release: return button_line(list, event);
    }
    return "";
}

}  // namespace buzzers
