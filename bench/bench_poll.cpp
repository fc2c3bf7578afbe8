// The poll step (sample_port, then arbitrate) while nobody presses: what every waiting loop pays
// per pass. Each port read that finds nothing new yields through the scripted frontend, which
// costs 1 virtual millisecond, not real time.
#include <benchmark/benchmark.h>

#include "frontend/script/virtual_machine.h"
#include "game/settings.h"
#include "input/arbitration.h"
#include "input/port_sampler.h"
#include "pc/game_port.h"
#include "pc/timer.h"

namespace {

void start_question(bool hook_installed) {
    script::reset();
    pc::game_port_reset();
    reset_port_sampler();
    reset_game_settings();
    if (hook_installed) install_sampler();
    arm_all();
    sample_port();  // the all-up byte, so the ring starts with nothing to take
    arbitrate();
}

void BM_PollStepNobodyPresses(benchmark::State& state) {
    start_question(state.range(0) != 0);
    const std::int64_t start_ms = script::now_ms();
    for (auto _ : state) {
        sample_port();
        arbitrate();
    }
    benchmark::DoNotOptimize(BuzzCount);
    // Both port reads of a step find nothing new, so each yields: 2 virtual ms a step.
    state.counters["virtual_ms_per_step"] =
        benchmark::Counter(static_cast<double>(script::now_ms() - start_ms), benchmark::Counter::kAvgIterations);
    remove_sampler();
}
BENCHMARK(BM_PollStepNobodyPresses)->ArgName("hook")->Arg(0)->Arg(1);

}  // namespace
