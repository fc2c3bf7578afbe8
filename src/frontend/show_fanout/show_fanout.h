// The show's events (show/show_events.h) fanned out, the same in every frontend: each goes into
// the press record (frontend/record/), into the host view's facts (frontend/host_view/) and, in a
// frontend that keeps one, into its LOG. So the record and the host view of the real program and
// of a scripted run are the same by construction. Phases, the set-up and score entry as it is
// typed go to the host view only (the set-up also becomes the record's first line): the record
// and the LOG keep to what happened.
//
// This folder defines the show's seam; a frontend says only where the events go, in one table.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/host_view/host_facts.h"

namespace show_fanout {

struct Sinks {
    // The frontend's clock in microseconds: the one its buzz stamps are on.
    std::int64_t (*now_us)();
    // The host view's facts the events go into (main line).
    host_view::Facts& (*facts)();
    // Takes one LOG observation without its time ("question 3"); null in a frontend without a LOG.
    void (*log)(const std::string& what);
};

// Where the events go. Defined once by each frontend, chosen when linking as pc::platform is.
const Sinks& sinks();

}  // namespace show_fanout
