// The buzzer devices, fed to the game port: joysticks and gamepads read by the input thread from
// the kernel's event devices (frontend/linux_input), devices only SDL can reach
// (joystick_fallback.h), and the keyboard buzzers F5-F8. Every report goes through one merge by
// time stamp; each merged change is applied to the device table (buzzer_table.h), queued on the
// port with the stamp of its first report, written to the press record, and wakes the main line.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "frontend/linux_input/input_thread.h"
#include "frontend/record/press_record.h"
#include "frontend/sdl/buzzer_table.h"

namespace sdl {

// The environment variable naming a folder to watch instead of /dev/input: a FIFO named event*
// there is a 20-button device fed raw struct input_event records, time stamps as written.
inline constexpr const char* kInputDirVariable = "QUIZBELL_INPUT_DIR";
// How long each report is held so that one stamped earlier but read later still goes first.
inline constexpr std::int64_t kSettleUs = linux_input::kDefaultSettleUs;

// Boot (main line, SDL's event subsystem up): starts the input thread on the devices there are
// now (attached at once), with --tie-window from the options. False when the input thread cannot
// start: then only the keyboard buzzers work.
bool buzzers_start();

// Opens the press record (press_record.h) and writes the devices attached now into it, the
// keyboard buzzers first; from then on every change goes in. Result and message as
// record::open_file's.
record::Open buzzers_open_record(const cli::Options& options, std::string& message);
// Stops the input thread and the fallback; every line reads released and no device is attached.
void buzzers_close();

// Main line: takes a joystick event (for the fallback) or the input thread's wake-up event.
void buzzers_handle_event(const SDL_Event& event);
// Main line: a keyboard buzzer, contestant button 1-4 held down or let go, at SDL's event time.
void buzzers_key(int button, bool down, std::uint32_t sdl_ms);
// Main line, at the end of each intake of SDL events: the fallback's reports go to the merge, and
// the fallback opens (or looks again) when the input thread found a device it cannot read.
void buzzers_flush();

// The SDL event type the input thread pushes to wake the main line after a port change.
std::uint32_t buzzers_wake_event_type();

// Whether SDL's joystick at path (empty: one without a path) is the fallback's to read: not a
// device the input thread reads or may yet read.
bool buzzers_may_fall_back(const std::string& path);

// Blocks until every report taken so far has reached the game port (tests, the buzzer test).
void buzzers_settle();

// Called on the input thread with everything each change does (the buzzer test lists presses).
void buzzers_set_listener(void (*listener)(const TableEvent& event));

// The buzzer devices there are now and whether each can be read with time stamps (a device
// that cannot is read through SDL, where presses taken in together are ties). Looks afresh; the
// program need not be running. For checks before the show.
std::vector<linux_input::DeviceStatus> buzzer_device_list();

// The folder the buzzers are looked for in: QUIZBELL_INPUT_DIR, or "" for /dev/input.
std::string buzzer_input_dir();

// The keyboard buzzers' name, as the record and the host view give it.
inline constexpr const char* kKeyboardBuzzersName = "keyboard F5-F8";

// A copy of the device table as it stands (the host view), and a count of its changes: a copy is
// needed only when the count moved.
BuzzerTable buzzers_table();
std::uint32_t buzzers_table_generation();

}  // namespace sdl
