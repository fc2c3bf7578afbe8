#include "frontend/sources/input_events/report_assembler.h"

namespace sources::input_events {
namespace {

// An input event's time stamp in microseconds.
std::int64_t stamp_us(const input_event& event) {
    return static_cast<std::int64_t>(event.input_event_sec) * 1000000 +
           static_cast<std::int64_t>(event.input_event_usec);
}

}  // namespace

bool assemble(ReportAssembler& a, const input_event& event, ButtonReport& out) {
    if (event.type == EV_SYN && event.code == SYN_DROPPED) {
        a.gathering = a.down;
        a.dropping = a.drop_rule == DropRule::Raw;
        return false;
    }
    if (event.type == EV_SYN && event.code == SYN_REPORT) {
        if (a.dropping) {
            a.dropping = false;
            a.gathering = a.down;
            return false;
        }
        if (a.gathering == a.down) return false;
        a.down = a.gathering;
        out.t_us = stamp_us(event);
        out.down = a.down;
        return true;
    }
    if (a.dropping || event.type != EV_KEY || a.numbering == nullptr || event.code >= KEY_CNT) return false;
    const int button = a.numbering->button_of[event.code];
    if (button < 0 || button >= kTrackedButtons) return false;
    const std::uint32_t bit = std::uint32_t{1} << button;
    // 2 is autorepeat: the button is still held.
    a.gathering = event.value != 0 ? (a.gathering | bit) : (a.gathering & ~bit);
    return false;
}

}  // namespace sources::input_events
