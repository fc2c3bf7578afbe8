// The kernel rig's cases that are no races: a flood while the program is stopped, hot-plug while
// a question is open, and the handset set made through uhid.
#pragma once

#include <vector>

#include "pads.h"

namespace rig {

// Pad 1's button 0 is held and buzzes in; the program is stopped (SIGSTOP) while pad 1 floods its
// buffer, then goes on (SIGCONT): the held button stays down until it is let go, a button
// pressed during the stop is seen down, and the flooded buttons end up.
int run_flood(const char* record, const char* pid_file, std::vector<Pad>& pads);
// Pad 1 floods (reports as fast as uinput takes them) while the show runs: pad 2's presses must
// reach the record soon after their kernel stamps (within 100 ms in the emulated guest).
int run_stream(const char* record, std::vector<Pad>& pads);
// A third pad plugged in while a question is open buzzes in as buzzer 3; unplugged, the others
// go on buzzing in.
int run_hotplug(const char* record, std::vector<Pad>& pads);
// With two pads, pad 1 unplugged while a question is open: pad 2 must stay buzzer 2.
int run_renumber(const char* record, std::vector<Pad>& pads);
// A 20-button handset set (054c:0002) through uhid: hid-sony binds and offers the four handsets'
// lights; the red buttons are buzzers 1-4, by the kernel's stamps.
int run_buzz_set(const char* record, const char* ready);
// The handset set against the program: while contestant 2 (handset 2's red button) is in, handset
// 2 alone is lit (sysfs's brightness of ::buzz1-4), and all are dark once the program has ended
// (the file `ended` there). The driver's requests are answered throughout.
// With may_write false the program runs as a user who may not write the lights: they stay dark.
int run_buzz_lights(const char* record, const char* ended, const char* ready, bool may_write);
// A keyboard-type set (uinput, ten digit keys) taken by --keyboard-buzzers: key 2 buzzes in as
// contestant 2 by the kernel's stamp, and no other reader sees its keys until the program has
// ended (the file `ended` there). Writes its node to ready, and ready.buzzed after its buzz.
int run_key_set(const char* record, const char* ended, const char* ready);

}  // namespace rig
