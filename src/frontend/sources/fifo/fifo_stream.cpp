#include "frontend/sources/fifo/fifo_stream.h"

#include <linux/input.h>

#include <cstring>

#include "frontend/sources/monotonic_clock.h"

namespace sources::fifo {
namespace {

// Whether bytes read as an event could be one a writer made: a stamp the clock can give, a type
// of the protocol, and for the two types read here a code of it (and a SYN's value, always 0).
// Bytes out of step with the events almost never pass: the high bytes of one field land in the
// low bytes of the next.
bool whole_event(const input_event& event) {
    std::int64_t t_us = 0;
    if (!stamp_from(event.input_event_sec, event.input_event_usec, t_us) || event.type > EV_MAX) return false;
    if (event.type == EV_SYN) return event.code <= SYN_MAX && event.value == 0;
    if (event.type == EV_KEY) return event.code <= KEY_MAX;
    return true;
}

}  // namespace

void stream_start(EventStream& stream) {
    stream.assembler = input_events::ReportAssembler{&stream.numbering, input_events::DropRule::Raw};
}

std::size_t stream_take(EventStream& stream, const unsigned char* bytes, std::size_t size,
                        std::vector<ButtonReport>& out) {
    stream.partial.insert(stream.partial.end(), bytes, bytes + size);
    std::size_t skipped = 0;
    ButtonReport report;
    std::size_t used = 0;
    while (used + sizeof(input_event) <= stream.partial.size()) {
        input_event event{};
        std::memcpy(&event, stream.partial.data() + used, sizeof event);
        if (!whole_event(event)) {
            ++stream.skipping;
            ++used;
            continue;
        }
        if (stream.skipping > 0) {
            input_events::discard_gathered(stream.assembler);
            skipped = stream.skipping;
            stream.skipping = 0;
        }
        used += sizeof(input_event);
        if (assemble(stream.assembler, event, report)) out.push_back(report);
    }
    stream.partial.erase(stream.partial.begin(), stream.partial.begin() + static_cast<std::ptrdiff_t>(used));
    return skipped;
}

}  // namespace sources::fifo
