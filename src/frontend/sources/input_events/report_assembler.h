// A device's events gathered into reports: the EV_KEY events up to a SYN_REPORT are one report,
// stamped with that SYN_REPORT's time, giving the buttons held after it. Pure state, one per
// device; the device reader feeds it. A key value other than 0, 1 and 2 is ignored, and a report
// whose stamp the clock cannot give (monotonic_clock.h) is dropped.
//
// SYN_DROPPED (the kernel's buffer for this reader overflowed): the report being gathered is
// incomplete and is dropped. What follows depends on the reader:
//   - Resync: the reader is libevdev, which follows a SYN_DROPPED with the changes that bring its
//     state up to the device's (ending in a SYN_REPORT): they are gathered as one report.
//   - Raw: no one can ask the device (a FIFO of recorded events): as the kernel says, the events
//     up to and including the next SYN_REPORT are dropped too, and the buttons stay as last
//     reported until the stream reports them again.
#pragma once

#include <linux/input.h>

#include <cstdint>

#include "frontend/sources/input_events/button_numbering.h"
#include "frontend/sources/source.h"

namespace sources::input_events {

enum class DropRule : std::uint8_t { Resync, Raw };

struct ReportAssembler {
    const ButtonNumbering* numbering = nullptr;  // not owned; outlives the assembler
    DropRule drop_rule = DropRule::Raw;
    std::uint32_t down = 0;       // the buttons held after the last report
    std::uint32_t gathering = 0;  // the buttons held as the report being gathered has them
    bool dropping = false;        // Raw: skipping to the SYN_REPORT after a SYN_DROPPED
};

// Takes one event. True when it completed a report that changed the buttons (out filled, stamped
// with its SYN_REPORT's time); a report that changes no button (an axis, autorepeat) gives
// nothing.
bool assemble(ReportAssembler& assembler, const input_event& event, ButtonReport& out);

// The events taken since the last report are not the device's (a reader out of step with its
// stream): they are forgotten, and the buttons stay as last reported.
void discard_gathered(ReportAssembler& assembler);

}  // namespace sources::input_events
