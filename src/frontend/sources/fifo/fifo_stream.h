// A FIFO buzzer's byte stream made into button reports: raw struct input_event records, which a
// writer may put out of step with stray bytes. Pure state, one per device; the FIFO source reads
// the bytes into it, and the buzzer-event fuzz target feeds it as they come.
#pragma once

#include <cstddef>
#include <vector>

#include "frontend/sources/input_events/button_numbering.h"
#include "frontend/sources/input_events/report_assembler.h"
#include "frontend/sources/source.h"

namespace sources::fifo {

inline constexpr int kButtons = 20;  // BTN_TRIGGER + 0..19

struct EventStream {
    input_events::ButtonNumbering numbering = input_events::numbering_from_trigger(kButtons);
    input_events::ReportAssembler assembler;  // numbers through numbering: the stream never moves
    std::vector<unsigned char> partial;       // the start of an event not yet read whole
    std::size_t skipping = 0;                 // stray bytes skipped since the last whole event
};

// Makes the stream ready for its first bytes, where it will stay.
void stream_start(EventStream& stream);

// Takes the bytes, appending each report they complete. Bytes that cannot begin an event are
// skipped one at a time until one can; the report they broke into is dropped. Gives how many
// stray bytes were skipped before the whole event that put the stream back in step (0: none).
std::size_t stream_take(EventStream& stream, const unsigned char* bytes, std::size_t size,
                        std::vector<ButtonReport>& out);

}  // namespace sources::fifo
