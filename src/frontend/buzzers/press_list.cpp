#include "frontend/buzzers/press_list.h"

#include <cstdio>

#include "pc/ascii.h"

namespace buzzers {
namespace {

std::string device_line(const TableEvent& e) {
    const sources::SourceInfo& info = e.info ? *e.info : sources::SourceInfo{};
    const std::string name = pc::terminal_text(info.name);
    if (e.kind != TableEvent::Kind::Attached)
        return "device " + std::to_string(e.slot) + " removed: \"" + name + "\"\n";
    const std::string path = info.path.empty() ? "(no path)" : pc::terminal_text(info.path);
    return "device " + std::to_string(e.slot) + " attached: \"" + name + "\" " + path + ", " +
           std::to_string(info.button_count) + " buttons (" + info.kind->test_note + ")\n";
}

std::string press_line(PressList& list, const TableEvent& e) {
    char port_button[16] = "none";
    if (e.port_button != 0) std::snprintf(port_button, sizeof port_button, "%d", e.port_button);
    const std::string name = e.info ? pc::terminal_text(e.info->name) : std::string("keyboard");
    char line[160];
    if (list.previous_press_us < 0)
        std::snprintf(line, sizeof line, "press  device %d  button %2d  line %-4s  (first)       \"", e.slot,
                      e.device_button, port_button);
    else
        std::snprintf(line, sizeof line, "press  device %d  button %2d  line %-4s  +%.3f ms  \"", e.slot,
                      e.device_button, port_button, static_cast<double>(e.t_us - list.previous_press_us) / 1000.0);
    list.previous_press_us = e.t_us;
    return line + name + "\"\n";
}

}  // namespace

std::string press_list_line(PressList& list, const TableEvent& event) {
    switch (event.kind) {
        case TableEvent::Kind::Attached:
        case TableEvent::Kind::Removed: return device_line(event);
        case TableEvent::Kind::Press: return press_line(list, event);
        case TableEvent::Kind::Release: break;
    }
    return "";
}

}  // namespace buzzers
