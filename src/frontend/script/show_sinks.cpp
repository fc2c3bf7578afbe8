#include "frontend/script/show_sinks.h"

#include "frontend/script/virtual_machine.h"
#include "frontend/show_fanout/show_fanout.h"

namespace script {
namespace {

host_view::Facts g_facts;

std::int64_t now_us() { return now_ms() * 1000; }

}  // namespace

host_view::Facts& host_facts() { return g_facts; }

}  // namespace script

const show_fanout::Sinks& show_fanout::sinks() {
    static constexpr Sinks kSinks{script::now_us, script::host_facts, script::log_line};
    return kSinks;
}
