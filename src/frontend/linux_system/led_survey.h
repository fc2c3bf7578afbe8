// The quiz check's look at the keyboards' lock LEDs: which keyboards the kernel lists with them
// (in sysfs: nothing is opened) and whether the program may write to each one's event device, as
// it must to set them (leds.h).
#pragma once

#include <string>

#include "pc/equipment.h"

namespace linux_system {

// Where the kernel lists its input devices, and where their device files are.
struct InputPlaces {
    std::string listed = "/sys/class/input";
    std::string devices = "/dev/input";
};

// Sets equipment.leds (some keyboard's LEDs can be set) and equipment.leds_note: the keyboards
// that can, or why none can and what to do about it.
void survey_lock_leds(pc::Equipment& equipment, const InputPlaces& places = {});

}  // namespace linux_system
