// Each merged change of the buzzers onto the game port: applied to the program's one device table
// (device_table.h), written to the press record, told to the listener (the buzzer test), and the
// port's button lines pushed, with the stamp of the change's first report, when they moved. The
// input thread feeds it (and boot, with the devices there at start).
#pragma once

#include <cstdint>
#include <string>

#include "cli/command_line.h"
#include "frontend/buzzers/device_table.h"
#include "frontend/record/press_record.h"

namespace buzzers {

// Empties the table and lets every line go; pushed is called after each push of the port's lines
// from now on (the frontend wakes its main line). Before the input thread starts.
void feed_reset(void (*pushed)(std::uint8_t lines, std::int64_t stamp_us));
// Takes one merged change (the input thread's callback).
void feed_change(const sources::MergedChange& change);
// Forgets every device and pushes the lines released; after the input thread has stopped.
void feed_close();

// Opens the press record (press_record.h) and writes the devices attached now into it; from then
// on every change goes in, in step with the table. Result and message as record::open_file's.
record::Open feed_open_record(const cli::Options& options, std::string& message);

// Called on the input thread with everything each change does (the buzzer test lists presses).
void feed_set_listener(void (*listener)(const TableEvent& event));

// A copy of the table as it stands (the host view), and a count of its changes: a copy is needed
// only when the count moved. Any thread.
DeviceTable table_copy();
std::uint32_t table_generation();

}  // namespace buzzers
