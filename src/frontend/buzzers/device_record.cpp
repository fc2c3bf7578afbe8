#include "frontend/buzzers/device_record.h"

#include "frontend/record/json_line.h"
#include "frontend/record/press_record.h"
#include "frontend/sources/keyboard/keyboard_buzzers.h"

namespace buzzers {
namespace {

void record_device(bool attached, std::int64_t t_us, int slot, const sources::SourceInfo& info) {
    record::JsonLine line(attached ? "device" : "device_removed", t_us);
    line.number_or_null("slot", slot, -1).string("name", info.name);
    if (info.path.empty())
        line.null("path");
    else
        line.string("path", info.path);
    line.string("source", info.kind->record_word);
    if (attached) line.number("buttons", info.button_count);
    record::write_line(line.text());
}

}  // namespace

void record_event(const TableEvent& e) {
    switch (e.kind) {
        case TableEvent::Kind::Attached:
        case TableEvent::Kind::Removed:
            record_device(e.kind == TableEvent::Kind::Attached, e.t_us, e.slot,
                          e.info ? *e.info : sources::SourceInfo{});
            return;
        case TableEvent::Kind::Press:
        case TableEvent::Kind::Release: {
            record::JsonLine line(e.kind == TableEvent::Kind::Press ? "press" : "release", e.t_us);
            line.number_or_null("slot", e.slot, -1)
                .number("button", e.device_button)
                .number_or_null("line", e.port_button, 0);
            // A stamp converted from a phone's clock says where it came from and how sure it is.
            if (e.info && e.info->kind->stamps == sources::Stamps::Converted)
                line.number("own_us", e.conversion.own_us)
                    .number("offset_us", e.conversion.offset_us)
                    .number("round_trip_us", e.conversion.round_trip_us)
                    .number("uncertainty_us", e.uncertainty_us);
            if (e.uncertain_tie) line.boolean("tie_within_uncertainty", true);
            record::write_line(line.text());
            return;
        }
    }
}

void record_devices(const DeviceTable& table, std::int64_t now_us) {
    record_device(true, now_us, -1, sources::keyboard::info());
    for (const TableDevice& device : table.devices)
        if (!device.gone)
            record_device(true, now_us, device.state.slot, device.info ? *device.info : sources::SourceInfo{});
}

}  // namespace buzzers
