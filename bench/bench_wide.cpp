// --wide: a phone photo shown by show_file in the wide true-colour mode of a 1920 x 1080 display
// beside the same photo in the 1024 x 768 mode, in the same process, interleaved: the medians and
// worsts of each, their ratio (wide / 4:3), and the size of each mode's screen. A 4:3 JPEG is
// decoded at the same half size for both screens (2000 x 1500 still fills 1440 x 1080), so the
// wide mode costs only its larger reduction and screen; a 16:9 JPEG fills the whole wide screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "media/show_file.h"
#include "pc/video.h"
#include "pc/wide_display.h"
#include "photo_files.h"
#include "stats.h"

namespace {

constexpr int kRounds = 15;
constexpr pc::WideDisplay kProjector{1920, 1080};

// A phone's photo in its 4:3 shape and cut to 16:9.
const bench::PhotoFiles& files() {
    static const bench::PhotoFiles f("wide", [](const std::string& d) {
        return bench::phone_photo_command(d + "/PHONE.JPG") + " && convert " + d +
               "/PHONE.JPG -gravity center -crop 4000x2250+0+0 -quality 90 " + d + "/WIDE.JPG && convert " + d +
               "/PHONE.JPG " + d + "/PHONE.PNG";
    });
    return f;
}

using bench::median;
using bench::worst;

// One show of path on a display of display (none: the 4:3 mode): milliseconds, and the size of the
// screen it was drawn on.
double timed_show(const std::string& path, pc::WideDisplay display, double& screen_mb) {
    pc::set_wide_display(display);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(show_file(path.c_str()));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    screen_mb = static_cast<double>(pc::framebuffer_width()) * pc::framebuffer_height() * pc::kDirectPixelBytes /
                (1024.0 * 1024.0);
    script::clear_log();
    return ms;
}

void wide_against_four_three(benchmark::State& state, const char* name) {
    if (!files().made()) {
        state.SkipWithError("ImageMagick's convert is needed to make the photos");
        return;
    }
    const std::string path = files().path(name);
    std::vector<double> wide, four_three;
    double wide_mb = 0, four_three_mb = 0;
    timed_show(path, kProjector, wide_mb);  // caches warm
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            four_three.push_back(timed_show(path, {}, four_three_mb));
            wide.push_back(timed_show(path, kProjector, wide_mb));
        }
    }
    pc::set_wide_display({});
    state.counters["wide_median_ms"] = median(wide);
    state.counters["wide_worst_ms"] = worst(wide);
    state.counters["4_3_median_ms"] = median(four_three);
    state.counters["4_3_worst_ms"] = worst(four_three);
    state.counters["ratio_median"] = median(wide) / median(four_three);
    state.counters["wide_screen_MB"] = wide_mb;
    state.counters["4_3_screen_MB"] = four_three_mb;
}

void BM_ShowFile_Jpeg12MP_Wide_vs_4_3(benchmark::State& state) { wide_against_four_three(state, "PHONE.JPG"); }
void BM_ShowFile_Jpeg16by9_Wide_vs_4_3(benchmark::State& state) { wide_against_four_three(state, "WIDE.JPG"); }
void BM_ShowFile_Png12MP_Wide_vs_4_3(benchmark::State& state) { wide_against_four_three(state, "PHONE.PNG"); }

}  // namespace

BENCHMARK(BM_ShowFile_Jpeg12MP_Wide_vs_4_3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Jpeg16by9_Wide_vs_4_3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Png12MP_Wide_vs_4_3)->Iterations(1)->Unit(benchmark::kMillisecond);
