// The real program with two FIFO buzzers (QUIZBELL_INPUT_DIR) on a virtual X server, SDL's disk
// audio driver, its trace on (QUIZBELL_TRACE): what waiting costs, how long a press takes from
// its time stamp to the game port, and from a buzz to the first frame that shows the contestant's
// picture. Figures come from /proc and from the program's own trace and press record.
//   BM_WaitingOnTextScreen  wake-ups a second (all threads) and CPU while the open question's
//                           text screen (with its blinking cursor) waits for a buzz
//   BM_StampToPort          a report's stamp to its change reaching the port (settle window 2 ms)
//   BM_BuzzToPicture        a press's stamp to the first frame with the 640 x 480 picture, and the
//                           picture's own decode and draw (the buzz tone sounds while it is drawn)
//   BM_WaitingWithHostView  as BM_WaitingOnTextScreen with the host view's window open beside the
//                           show (--host-window): its running time is drawn once a second
// Skipped when Xvfb, xdotool or ImageMagick's convert is missing. Times are medians over the
// trials; each benchmark runs once (manual time). Built four times (QB_BUZZER_BENCH 1 to 4), one
// benchmark each, as the CSV the bench table reads needs the same counters on every row.
// The program and its quiz: buzzer_show.h.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "buzzer_show.h"
#include "real_program.h"

#ifndef QB_BUZZER_BENCH
#define QB_BUZZER_BENCH 1
#endif

namespace {

[[maybe_unused]] constexpr int kStampTrials = 60;
[[maybe_unused]] constexpr int kPictureTrials = 20;
[[maybe_unused]] constexpr int kWaitSeconds = 5;

using bench::median;
using bench::now_us;
using bench::Show;
using bench::worst;
using bench::write_report;

Show& show_for_bench() {
    bench::ShowSetup setup;
    setup.host_window = QB_BUZZER_BENCH == 4;
    return Show::get(setup);
}

#if QB_BUZZER_BENCH == 1 || QB_BUZZER_BENCH == 4
void measure_waiting(benchmark::State& state) {
    Show& show = show_for_bench();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    for (auto _ : state) {
        ::sleep(2);  // past the brisk passes after the question opened
        const bench::Cost cost = bench::measure_cost(show.pid(), kWaitSeconds);
        state.SetIterationTime(kWaitSeconds);
        state.counters["wakeups_per_s"] = cost.wakeups_per_s;
        state.counters["main_line_wakeups_per_s"] = cost.main_line_wakeups_per_s;
        state.counters["cpu_percent"] = cost.cpu_percent;
    }
}
#endif

#if QB_BUZZER_BENCH == 1
void BM_WaitingOnTextScreen(benchmark::State& state) { measure_waiting(state); }
BENCHMARK(BM_WaitingOnTextScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

#if QB_BUZZER_BENCH == 4
void BM_WaitingWithHostView(benchmark::State& state) { measure_waiting(state); }
BENCHMARK(BM_WaitingWithHostView)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

#if QB_BUZZER_BENCH == 2
void BM_StampToPort(benchmark::State& state) {
    Show& show = show_for_bench();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    for (auto _ : state) {
        // Contestant 2 buzzes first (a text screen), then presses on while being judged.
        std::vector<std::int64_t> stamps;
        for (int i = 0; i < kStampTrials; ++i) {
            const std::int64_t t = now_us();
            write_report(show.fifo(2), i % 2 == 0, t);
            stamps.push_back(t);
            ::usleep(15000);
        }
        write_report(show.fifo(2), false, now_us());
        ::usleep(100000);
        std::vector<double> latency_ms;
        for (const std::string& line : show.trace()) {
            const long long stamp = bench::number_after(line, " stamp_us ");
            const long long pushed = bench::number_after(line, " pushed_us ");
            if (stamp < 0 || pushed < 0 || std::find(stamps.begin(), stamps.end(), stamp) == stamps.end()) continue;
            latency_ms.push_back(static_cast<double>(pushed - stamp) / 1000.0);
        }
        state.SetIterationTime(median(latency_ms) / 1000.0);
        state.counters["median_ms"] = median(latency_ms);
        state.counters["worst_ms"] = worst(latency_ms);
        state.counters["changes"] = static_cast<double>(latency_ms.size());
        show.next_question();
    }
}
BENCHMARK(BM_StampToPort)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

#if QB_BUZZER_BENCH == 3
void BM_BuzzToPicture(benchmark::State& state) {
    Show& show = show_for_bench();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    std::mt19937 random(7);
    for (auto _ : state) {
        std::vector<double> to_frame_ms, drawing_ms;
        for (int i = 0; i < kPictureTrials; ++i) {
            // At any phase of the cursor's blink.
            ::usleep(static_cast<useconds_t>(150000 + random() % 300000));
            const std::int64_t stamp = now_us();
            write_report(show.fifo(1), true, stamp);
            std::string line;
            show.next_event("buzz", line);
            write_report(show.fifo(1), false, now_us());
            const auto [tone, frame] = bench::tone_then_picture(show, stamp);
            if (frame > 0) {
                to_frame_ms.push_back(static_cast<double>(frame - stamp) / 1000.0);
                drawing_ms.push_back(static_cast<double>(frame - tone) / 1000.0);
            }
            show.next_question();
        }
        state.SetIterationTime(median(to_frame_ms) / 1000.0);
        state.counters["median_ms"] = median(to_frame_ms);
        state.counters["worst_ms"] = worst(to_frame_ms);
        state.counters["decode_draw_median_ms"] = median(drawing_ms);
        state.counters["trials"] = static_cast<double>(to_frame_ms.size());
    }
}
BENCHMARK(BM_BuzzToPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
