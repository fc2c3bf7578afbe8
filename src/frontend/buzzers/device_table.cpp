#include "frontend/buzzers/device_table.h"

#include <algorithm>

#include "frontend/sources/keyboard/keyboard_buzzers.h"

namespace buzzers {
namespace {

using sources::Report;
using sources::ReportKind;
using sources::keyboard::kDevice;

// A device whose buttons 1-4 are buzzers 1-4 whatever else is attached (a keyboard set): it
// takes no slot.
bool direct(const TableDevice& d) { return d.info && d.info->buttons_are_buzzers; }

// The devices that take slots, as the port's mapping sees them.
std::vector<BuzzerDevice> states(const DeviceTable& table) {
    std::vector<BuzzerDevice> out;
    out.reserve(table.devices.size());
    for (const TableDevice& d : table.devices)
        if (!direct(d)) out.push_back(d.state);
    return out;
}

// The index among states() of the table's device at index.
std::size_t slotted_index(const DeviceTable& table, std::size_t index) {
    return static_cast<std::size_t>(std::count_if(table.devices.begin(),
                                                  table.devices.begin() + static_cast<std::ptrdiff_t>(index),
                                                  [](const TableDevice& d) { return !direct(d); }));
}

int free_slot(const DeviceTable& table) {
    int slot = 0;
    while (std::any_of(table.devices.begin(), table.devices.end(),
                       [slot](const TableDevice& d) { return d.state.slot == slot; }))
        ++slot;
    return slot;
}

// The gone device that info says is plugged in again: the same port or the same unique id.
std::size_t returning(const DeviceTable& table, const sources::SourceInfo* info) {
    if (info == nullptr) return table.devices.size();
    for (std::size_t i = 0; i < table.devices.size(); ++i) {
        const TableDevice& d = table.devices[i];
        if (!d.gone || !d.info) continue;
        if ((!info->port.empty() && info->port == d.info->port) ||
            (!info->unique_id.empty() && info->unique_id == d.info->unique_id))
            return i;
    }
    return table.devices.size();
}

std::size_t index_of(const DeviceTable& table, int id) {
    for (std::size_t i = 0; i < table.devices.size(); ++i)
        if (table.devices[i].id == id) return i;
    return table.devices.size();
}

// Appends a press or release for each changed button of the device at index (or the keyboard
// buzzers), and notes its last press.
void edges(DeviceTable& table, const Report& report, std::size_t index, std::vector<TableEvent>& events) {
    const std::vector<BuzzerDevice> now = states(table);
    for (int device_button = 0; device_button < 32; ++device_button) {
        const std::uint32_t bit = std::uint32_t{1} << device_button;
        if ((report.changed & bit) == 0) continue;
        TableEvent e;
        e.kind = (report.down & bit) != 0 ? TableEvent::Kind::Press : TableEvent::Kind::Release;
        e.t_us = report.t_us;
        e.device_button = device_button;
        e.uncertainty_us = report.uncertainty_us;
        e.conversion = report.conversion;
        if (report.device == kDevice || direct(table.devices[index])) {
            e.port_button = device_button < kPortButtons ? device_button + 1 : 0;
            if (e.port_button == 0) e.no_buzzer = NoBuzzer::PastButtonFour;
        } else {
            const std::size_t slotted = slotted_index(table, index);
            e.port_button = port_button_of(now, slotted, device_button);
            e.no_buzzer = why_no_buzzer(now, slotted, device_button);
        }
        if (report.device != kDevice) {
            e.slot = table.devices[index].state.slot;
            e.info = table.devices[index].info;
        }
        if (e.kind == TableEvent::Kind::Press) {
            LastPress& last = report.device == kDevice ? table.keyboard_last_press : table.devices[index].last_press;
            last = {true, e.t_us, e.device_button, e.port_button};
        }
        events.push_back(std::move(e));
    }
}

TableEvent came_or_went(TableEvent::Kind kind, std::int64_t t_us, int slot,
                        std::shared_ptr<const sources::SourceInfo> info) {
    TableEvent e;
    e.kind = kind;
    e.t_us = t_us;
    e.slot = slot;
    e.info = std::move(info);
    return e;
}

void apply(DeviceTable& table, const Report& report, std::vector<TableEvent>& events) {
    if (report.device == kDevice) {
        table.keyboard_held = static_cast<std::uint8_t>(report.down & 0x0F);
        edges(table, report, 0, events);
        return;
    }
    std::size_t index = index_of(table, report.device);
    switch (report.kind) {
        case ReportKind::Attached: {
            if (index != table.devices.size()) return;  // reported twice
            TableDevice device;
            device.id = report.device;
            device.info = report.info;
            device.state.button_count = report.info ? report.info->button_count : 0;
            device.state.buttons_down = report.down;
            index = returning(table, report.info.get());
            if (index != table.devices.size()) {
                device.state.slot = table.devices[index].state.slot;
                device.last_press = table.devices[index].last_press;
                table.devices[index] = device;
            } else {
                device.state.slot = direct(device) ? -1 : free_slot(table);
                const auto at = std::find_if(table.devices.begin(), table.devices.end(),
                                             [&](const TableDevice& d) { return d.state.slot > device.state.slot; });
                index = static_cast<std::size_t>(at - table.devices.begin());
                table.devices.insert(at, device);
            }
            events.push_back(came_or_went(TableEvent::Kind::Attached, report.t_us, device.state.slot, device.info));
            edges(table, report, index, events);
            return;
        }
        case ReportKind::Removed:
            if (index == table.devices.size()) return;
            events.push_back(came_or_went(TableEvent::Kind::Removed, report.t_us, table.devices[index].state.slot,
                                          table.devices[index].info));
            // It keeps its slot, so that no other device moves into it or past it.
            table.devices[index].gone = true;
            table.devices[index].id = 0;
            table.devices[index].state.buttons_down = 0;
            return;
        case ReportKind::Flooding:
            if (index != table.devices.size()) table.devices[index].flooding = report.flooding;
            return;
        case ReportKind::Buttons:
            if (index == table.devices.size()) return;
            table.devices[index].state.buttons_down = report.down;
            edges(table, report, index, events);
            return;
    }
}

}  // namespace

std::uint8_t table_apply(DeviceTable& table, const sources::MergedChange& change, std::vector<TableEvent>& events) {
    const std::size_t first = events.size();
    for (const Report& report : change.reports) apply(table, report, events);
    if (change.uncertain_from < change.reports.size())
        for (std::size_t i = first; i < events.size(); ++i) events[i].uncertain_tie = true;
    return table_lines(table);
}

bool table_has_attached(const DeviceTable& table) {
    return std::any_of(table.devices.begin(), table.devices.end(), [](const TableDevice& d) { return !d.gone; });
}

std::uint8_t table_lines(const DeviceTable& table) {
    const std::vector<BuzzerDevice> now = states(table);
    auto held = static_cast<std::uint8_t>(held_buttons(now) | table.keyboard_held);
    for (const TableDevice& d : table.devices)
        if (direct(d)) held = static_cast<std::uint8_t>(held | (d.state.buttons_down & 0x0F));
    return port_lines(held);
}

}  // namespace buzzers
