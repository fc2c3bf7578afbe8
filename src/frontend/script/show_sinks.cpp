// Where the show's events go in the scripted frontend (frontend/show_fanout/): the LOG, the press
// record when --record names one, and the host view's facts, all on the virtual clock.
#include "frontend/script/host_view.h"
#include "frontend/script/virtual_machine.h"
#include "frontend/show_fanout/show_fanout.h"

namespace {

std::int64_t now_us() { return script::now_ms() * 1000; }

}  // namespace

const show_fanout::Sinks& show_fanout::sinks() {
    static constexpr Sinks kSinks{now_us, script::host_facts, script::log_line};
    return kSinks;
}
