// The lights of a game-console buzz handset set (four handsets on one receiver): the handset of
// the contestant who is in is lit while the lock LEDs show that contestant, and all are dark
// otherwise and at the end. Through the kernel's LEDs (/sys/class/leds/*::buzz1-4, hid-sony)
// where it offers them, else the set's output report through its hidraw node (report id 0, then
// 00 L1 L2 L3 L4 00 00). A write to the kernel's LEDs waits until the set answers (up to 5 s), so
// every write is made on a thread of its own, never on the main line. No SDL.
#pragma once

#include <string>

namespace linux_system {

// Whether the lights can be set, and how (for --check and --test-buzzers).
struct LightsSurvey {
    bool found = false;  // a set with lights is attached
    bool writable = false;
    std::string note;  // where they are, or why they cannot be set
};
LightsSurvey survey_handset_lights();

// Main line: light handset 1-4 alone, or none (0). Returns at once; the first call finds the set.
// A user who may not write the lights is told so once, on the terminal's error output.
void handset_lights_show(int handset);

// Darkens every light and waits for the writes to end (bounded by the set's answer).
void handset_lights_end();

}  // namespace linux_system
