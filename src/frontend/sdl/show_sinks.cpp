// Where the show's events go in the real program (frontend/show_fanout/): the press record and
// the host view's window (host_window.h), stamped on CLOCK_MONOTONIC as the buzzers are. No LOG.
#include "frontend/sdl/host_window.h"
#include "frontend/show_fanout/show_fanout.h"
#include "frontend/sources/monotonic_clock.h"

const show_fanout::Sinks& show_fanout::sinks() {
    static constexpr Sinks kSinks{sources::monotonic_us, sdl::host_facts, nullptr};
    return kSinks;
}
