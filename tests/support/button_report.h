// One report as a buzzer speaking the kernel's event protocol sends it (the tests' FIFO buzzers):
// a button (0-19, counted from BTN_TRIGGER) down or up, then SYN_REPORT, both stamped t_us.
#pragma once

#include <linux/input.h>

#include <array>
#include <cstdint>

namespace qbtest {

inline std::array<input_event, 2> button_report(int button, bool down, std::int64_t t_us) {
    std::array<input_event, 2> events{};
    for (input_event& e : events) {
        e.input_event_sec = static_cast<decltype(e.input_event_sec)>(t_us / 1000000);
        e.input_event_usec = static_cast<decltype(e.input_event_usec)>(t_us % 1000000);
    }
    events[0].type = EV_KEY;
    events[0].code = static_cast<unsigned short>(BTN_TRIGGER + button);
    events[0].value = down ? 1 : 0;
    events[1].type = EV_SYN;
    events[1].code = SYN_REPORT;
    return events;
}

}  // namespace qbtest
