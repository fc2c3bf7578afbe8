#include "frontend/sources/input_events/report_assembler.h"

#include "frontend/sources/monotonic_clock.h"

namespace sources::input_events {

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
        std::int64_t t_us = 0;
        // A stamp the clock cannot give: the report is not one a device made; the buttons stay.
        if (!stamp_from(event.input_event_sec, event.input_event_usec, t_us)) {
            a.gathering = a.down;
            return false;
        }
        if (a.gathering == a.down) return false;
        a.down = a.gathering;
        out.t_us = t_us;
        out.down = a.down;
        return true;
    }
    if (a.dropping || event.type != EV_KEY || a.numbering == nullptr || event.code >= KEY_CNT) return false;
    const int button = a.numbering->button_of[event.code];
    if (button < 0 || button >= kTrackedButtons) return false;
    const std::uint32_t bit = std::uint32_t{1} << button;
    // 0 up, 1 down, 2 autorepeat (still held); no other value is a key's.
    if (event.value == 1 || event.value == 2) a.gathering |= bit;
    if (event.value == 0) a.gathering &= ~bit;
    return false;
}

void discard_gathered(ReportAssembler& a) {
    a.gathering = a.down;
    a.dropping = false;
}

}  // namespace sources::input_events
