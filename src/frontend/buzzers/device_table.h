// The attached buzzer devices as the game port sees them: each merged change applied in order,
// giving the port's button lines and what happened, for the press record, the buzzer test and
// the host view. Plain state (the program's one table is port_feed.h's).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/buzzers/button_map.h"
#include "frontend/sources/report_merge.h"

namespace buzzers {

// A device's last press, for the host view: a buzzer that never presses shows before the show.
struct LastPress {
    bool seen = false;
    std::int64_t t_us = 0;  // its stamp
    int device_button = 0;  // on its device, 0 first
    int port_button = 0;    // the game port's button (1-4) it pressed, 0 for none
};

// A device keeps its slot for the whole run: unplugged, it stays in the table, gone, and holds no
// button; one plugged in with its port or unique id (SourceInfo) takes the slot back.
struct TableDevice {
    int id = 0;
    BuzzerDevice state;
    std::shared_ptr<const sources::SourceInfo> info;
    LastPress last_press;
    bool flooding = false;  // the input thread reads it throttled: it sends more than hands can
    bool gone = false;
};

struct DeviceTable {
    std::vector<TableDevice> devices;  // by slot, the gone ones too
    std::uint8_t keyboard_held = 0;    // bit k-1: port button k held on the keyboard buzzers
    LastPress keyboard_last_press;
};

// One thing a change did, in the order it did them.
struct TableEvent {
    enum class Kind : std::uint8_t { Attached, Removed, Press, Release } kind = Kind::Press;
    std::int64_t t_us = 0;
    int slot = -1;                        // the device's slot; -1 for the keyboard buzzers and a keyboard set
    int device_button = 0;                // Press, Release: the button's number on its device (0 first)
    int port_button = 0;                  // Press, Release: the game port's button (1-4) it is, 0 for none
    NoBuzzer no_buzzer = NoBuzzer::None;  // Press, Release: why it is none
    // What the device is (none for the keyboard buzzers).
    std::shared_ptr<const sources::SourceInfo> info;
    // Press, Release: how sure its stamp is, and what a converted stamp came from.
    std::int32_t uncertainty_us = 0;
    sources::Conversion conversion;
    bool uncertain_tie = false;  // its change holds stamps that only their uncertainty ties
};

// Applies change; appends what it did to events. Returns the port's button lines after it.
std::uint8_t table_apply(DeviceTable& table, const sources::MergedChange& change, std::vector<TableEvent>& events);

// The lines as the table holds them (all released with nothing attached).
std::uint8_t table_lines(const DeviceTable& table);

// Whether any device of the table is attached now (not gone).
bool table_has_attached(const DeviceTable& table);

}  // namespace buzzers
