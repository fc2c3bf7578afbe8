// The real program with two FIFO buzzers (QUIZBELL_INPUT_DIR) on a virtual X server, SDL's disk
// audio driver, its trace on (QUIZBELL_TRACE): what waiting costs, how long a press takes from
// its time stamp to the game port, and from a buzz to the first frame that shows the contestant's
// picture. Figures come from /proc and from the program's own trace and press record.
//   BM_WaitingOnTextScreen  wake-ups a second (all threads) and CPU while the open question's
//                           text screen (with its blinking cursor) waits for a buzz
//   BM_StampToPort          a report's stamp to its change reaching the port (settle window 2 ms)
//   BM_BuzzToPicture        a press's stamp to the frame that shows the 640 x 480 picture (not the
//                           black one of its mode before it), and the tone to that frame
//   BM_WaitingWithHostView  as BM_WaitingOnTextScreen with the host view's window open beside the
//                           show (--host-window): its running time is drawn once a second
//   BM_BuzzToPhoto          (QB_BUZZ_PHOTO) BM_BuzzToPicture with a 12-megapixel phone JPEG, each
//                           press beside its own bound: the settle window, the decode and draw of
//                           the photo that press showed (the program's own, from its trace), one
//                           display frame and 3 ms; and show_file's decode and draw in this process
//   BM_BuzzToAnimation      (5: 10 frames of 640 x 480; 6: 100 frames of 1024 x 768, shown in
//                           640 x 480) a press's stamp to the animation's first frame: decoded
//                           afresh (its file touched before each buzz) and kept from the last
//                           showing, beside its first frame as a one-frame GIF (the floor)
// Skipped when Xvfb, xdotool or ImageMagick's convert is missing. Times are medians over the
// trials; each benchmark runs once (manual time). Built six times (QB_BUZZER_BENCH 1 to 6), one
// benchmark each, as the CSV the bench table reads needs the same counters on every row.
// The program and its quiz: buzzer_show.h.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "buzzer_show.h"
#include "real_program.h"
#ifdef QB_BUZZ_PHOTO
#include "frontend/script/virtual_machine.h"
#include "media/show_file.h"
#endif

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
#ifdef QB_BUZZ_PHOTO
    setup.pictures = bench::Pictures::Photo;
#elif QB_BUZZER_BENCH == 5
    setup.pictures = bench::Pictures::Animation640;
#elif QB_BUZZER_BENCH == 6
    setup.pictures = bench::Pictures::Animation1024;
#endif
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

#if QB_BUZZER_BENCH == 3 || QB_BUZZER_BENCH >= 5
struct BuzzTimes {
    std::vector<double> to_frame_ms, drawing_ms;
    std::vector<double> picture_ms;  // the program's decode and draw of the picture each press showed
};

struct Buzzes {
    int contestant = 1;
    int trials = kPictureTrials;
    bool fresh = false;        // the animation's file touched first, so the program decodes it again
    bool first_frame = false;  // to the picture's first frame, not the one it settles on
    unsigned linger_s = 0;     // how long the picture stays up
};

// A contestant's buzzes, one a question, each at any phase of the cursor's blink: the press's
// stamp to the frame that shows the picture, and the picture's decode and draw (from the buzz's
// tone).
BuzzTimes buzz_times(Show& show, const Buzzes& buzzes, std::mt19937& random) {
    const int contestant = buzzes.contestant;
    BuzzTimes times;
    for (int i = 0; i < buzzes.trials; ++i) {
        if (buzzes.fresh) ::utimensat(AT_FDCWD, bench::kAnimation, nullptr, 0);
        ::usleep(static_cast<useconds_t>(150000 + random() % 300000));
        const std::int64_t stamp = now_us();
        write_report(show.fifo(contestant), true, stamp);
        std::string line;
        show.next_event("buzz", line);
        write_report(show.fifo(contestant), false, now_us());
        const auto [tone, frame, picture] =
            buzzes.first_frame ? bench::tone_then_first_frame(show, stamp) : bench::tone_then_picture(show, stamp);
        if (frame > 0) {
            times.to_frame_ms.push_back(static_cast<double>(frame - stamp) / 1000.0);
            times.drawing_ms.push_back(static_cast<double>(frame - tone) / 1000.0);
            times.picture_ms.push_back(static_cast<double>(picture) / 1000.0);
        }
        ::sleep(buzzes.linger_s);
        show.next_question();
    }
    return times;
}
#endif

#if QB_BUZZER_BENCH == 3
#ifdef QB_BUZZ_PHOTO
constexpr double kSettleMs = 2;
constexpr double kDisplayFrameMs = 1000.0 / 60;  // the program's frames on a 60 Hz display
constexpr int kPhotoShows = 15;

// show_file of the same photo, in the true-colour mode the show draws it in.
std::vector<double> photo_decode_draw_ms() {
    const std::string path = show_for_bench().dir() + "/" + bench::kPhonePhoto;
    enable_svga();
    std::vector<double> ms;
    show_file(path.c_str());  // the mode is set
    for (int i = 0; i < kPhotoShows; ++i) {
        const std::int64_t start = now_us();
        show_file(path.c_str());
        ms.push_back(static_cast<double>(now_us() - start) / 1000.0);
        script::clear_log();
    }
    return ms;
}
#endif

void BM_BuzzToPicture(benchmark::State& state) {
    Show& show = show_for_bench();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    std::mt19937 random(7);
    for (auto _ : state) {
        const auto [to_frame_ms, drawing_ms, picture_ms] = buzz_times(show, Buzzes{}, random);
        state.SetIterationTime(median(to_frame_ms) / 1000.0);
        state.counters["median_ms"] = median(to_frame_ms);
        state.counters["worst_ms"] = worst(to_frame_ms);
        state.counters["decode_draw_median_ms"] = median(drawing_ms);
        state.counters["trials"] = static_cast<double>(to_frame_ms.size());
#ifdef QB_BUZZ_PHOTO
        // Each press against its own bound: the decode and draw of the photo it showed, as the
        // program took it in the same run (a slow decode raises its bound; a wait behind
        // something else before the decode does not).
        std::vector<double> goals, ratios;
        for (std::size_t i = 0; i < to_frame_ms.size(); ++i) {
            goals.push_back(kSettleMs + picture_ms[i] + kDisplayFrameMs + 3);
            ratios.push_back(to_frame_ms[i] / goals.back());
        }
        state.counters["program_decode_draw_median_ms"] = median(picture_ms);
        state.counters["program_decode_draw_worst_ms"] = worst(picture_ms);
        state.counters["goal_median_ms"] = median(goals);
        state.counters["ratio_median"] = median(ratios);
        state.counters["ratio_worst"] = worst(ratios);
        // The photo's decode and draw by the same code in this process, for comparison.
        const std::vector<double> own = photo_decode_draw_ms();
        state.counters["photo_decode_draw_median_ms"] = median(own);
        state.counters["photo_decode_draw_worst_ms"] = worst(own);
#endif
    }
}
#ifdef QB_BUZZ_PHOTO
BENCHMARK(BM_BuzzToPicture)->Name("BM_BuzzToPhoto")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_BuzzToPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
#endif

#if QB_BUZZER_BENCH >= 5
// The animation from a buzz, decoded afresh and kept from its last showing, beside its first frame
// as a still (the floor). decode_draw runs from the buzz's tone to the frame, so it holds the
// display frame the blank screen of the mode set may cost.
void BM_BuzzToAnimation(benchmark::State& state) {
    Show& show = show_for_bench();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    std::mt19937 random(7);
    for (auto _ : state) {
        const BuzzTimes floor = buzz_times(show, {.contestant = 1, .first_frame = true}, random);
        const BuzzTimes fresh = buzz_times(show, {.contestant = 2, .fresh = true, .first_frame = true}, random);
        // Once shown and left up until every frame is decoded, it is kept.
        (void)buzz_times(show, {.contestant = 2, .trials = 1, .fresh = true, .first_frame = true, .linger_s = 5},
                         random);
        const BuzzTimes kept = buzz_times(show, {.contestant = 2, .first_frame = true}, random);
        state.SetIterationTime(median(fresh.to_frame_ms) / 1000.0);
        state.counters["floor_median_ms"] = median(floor.to_frame_ms);
        state.counters["floor_worst_ms"] = worst(floor.to_frame_ms);
        state.counters["median_ms"] = median(fresh.to_frame_ms);
        state.counters["worst_ms"] = worst(fresh.to_frame_ms);
        state.counters["ratio_to_floor"] = median(fresh.to_frame_ms) / median(floor.to_frame_ms);
        state.counters["decode_draw_median_ms"] = median(fresh.drawing_ms);
        state.counters["kept_median_ms"] = median(kept.to_frame_ms);
        state.counters["kept_worst_ms"] = worst(kept.to_frame_ms);
        state.counters["trials"] = static_cast<double>(fresh.to_frame_ms.size());
    }
}
BENCHMARK(BM_BuzzToAnimation)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
