// The attached buzzer devices as the game port sees them: each merged change (from the input
// thread) applied in order, giving the port's button lines and what happened, for the press
// record and the buzzer test. Plain state; the input thread owns the program's one table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/linux_input/report_merge.h"
#include "frontend/sdl/buzzer_map.h"

namespace sdl {

// The device id of the keyboard buzzers F5-F8 in the merge: button b (0-3) is contestant button
// b+1, whatever devices are attached.
inline constexpr int kKeyboardDevice = -1;

// A device's last press, for the host view: a buzzer that never presses shows before the show.
struct LastPress {
    bool seen = false;
    std::int64_t t_us = 0;  // its stamp
    int button = 0;         // on its device, 0 first
    int line = 0;           // the contestant button (1-4) it mapped to, 0 for none
};

struct TableDevice {
    int id = 0;
    BuzzerDevice state;
    std::shared_ptr<const linux_input::DeviceInfo> info;
    LastPress last_press;
};

struct BuzzerTable {
    std::vector<TableDevice> devices;  // by slot
    std::uint8_t keyboard_held = 0;    // bit k-1: contestant button k held on the keyboard
    LastPress keyboard_last_press;
};

// One thing a change did, in the order it did them.
struct TableEvent {
    enum class Kind : std::uint8_t { Attached, Removed, Press, Release } kind = Kind::Press;
    std::int64_t t_us = 0;
    int slot = -1;   // the device's slot; -1 for the keyboard
    int button = 0;  // Press, Release: the button's number on its device (0 first)
    int line = 0;    // Press, Release: the contestant button (1-4) it maps to, 0 for none
    std::shared_ptr<const linux_input::DeviceInfo> info;
};

// Applies change; appends what it did to events. Returns the port's button lines after it.
std::uint8_t table_apply(BuzzerTable& table, const linux_input::MergedChange& change, std::vector<TableEvent>& events);

// The lines as the table holds them (all released with nothing attached).
std::uint8_t table_lines(const BuzzerTable& table);

}  // namespace sdl
