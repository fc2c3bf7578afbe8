// Where the show's events go in the scripted frontend (frontend/show_fanout/): the LOG
// (virtual_machine.h), the press record when --record names one, and the host view's facts kept
// here, all on the virtual clock.
#pragma once

#include "frontend/host_view/host_facts.h"

namespace script {

// The host view's facts the show's events go into (main line); a new run assigns it afresh.
host_view::Facts& host_facts();

}  // namespace script
