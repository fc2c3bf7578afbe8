// The press record's lines about the buzzers (press_record.h): each device attached or removed,
// with its description, and each press and release with the game port's button it is. Their keys
// are the record's format: readers of old records rely on them.
#pragma once

#include <cstdint>

#include "frontend/buzzers/device_table.h"

namespace buzzers {

// Writes the line of one thing a change did.
void record_event(const TableEvent& event);

// Writes a line for each device there is at now_us: the keyboard buzzers first, then the table's
// devices by slot (the record opens after the devices there at start were attached).
void record_devices(const DeviceTable& table, std::int64_t now_us);

}  // namespace buzzers
