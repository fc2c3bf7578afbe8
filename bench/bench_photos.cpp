// A 12-megapixel phone photo shown by show_file beside its floors, run in the same process one
// after the other: libjpeg-turbo's decode at the scaling the screen needs (1/2 for 4000 x 3000 on
// 1024 x 768) for a JPEG (chroma whole, halved as phones write it, halved across only, and a
// portrait stored on its side, at a quarter), SDL2_image's decode of the same file for a PNG and a
// WebP. Like the show, each floor reads the file first (from the page cache: the show cannot start
// from memory), into a buffer of its own each time. Each benchmark times its show and its floor
// kRounds times, interleaved, and reports the median and worst of each and their ratios (show /
// floor), with the peak memory a show adds beside the file and the decoded picture it is allowed
// (file + 1.2 x decoded), and the minor page faults of each run.
#include <benchmark/benchmark.h>

#include <SDL2/SDL_image.h>
#include <sys/resource.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "media/show_file.h"
#include "photo_files.h"
#include "stats.h"

namespace {

constexpr int kRounds = 15;
constexpr int kWidth = 4000, kHeight = 3000;

// An APP1 segment saying EXIF orientation 6 (stored on its side, as a portrait phone photo is), in
// printf's octal escapes: TURNED.JPG is CHROMA.JPG with it after the start of image (written in a
// subshell of its own, whose output the maker's redirection leaves alone).
constexpr const char* kTurnedApp1 =
    "\\377\\341\\000\\042Exif\\000\\000MM\\000\\052\\000\\000\\000\\010\\000\\001\\001\\022\\000\\003"
    "\\000\\000\\000\\001\\000\\006\\000\\000\\000\\000\\000\\000";

// ImageMagick keeps a JPEG's chroma whole at quality 90; phones halve it (CHROMA.JPG).
const bench::PhotoFiles& files() {
    static const bench::PhotoFiles f("photos", [](const std::string& d) {
        return bench::phone_photo_command(d + "/PHONE.JPG") + " && convert " + d + "/PHONE.JPG " + d +
               "/PHONE.PNG && convert " + d + "/PHONE.JPG -quality 85 " + d + "/PHONE.WEBP && convert " + d +
               "/PHONE.PNG -sampling-factor 2x2 -quality 90 " + d + "/CHROMA.JPG && convert " + d +
               "/PHONE.PNG -sampling-factor 2x1 -quality 90 " + d + "/SIDE.JPG && ({ head -c 2 " + d +
               "/CHROMA.JPG && printf '" + kTurnedApp1 + "' && tail -c +3 " + d + "/CHROMA.JPG; } > " + d +
               "/TURNED.JPG)";
    });
    return f;
}

std::vector<unsigned char> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The minor page faults of the process so far (a fresh page's first touch).
double minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

template <typename F>
double milliseconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

using bench::median;
using bench::worst;

// The resident peak in MB since the last reset (the kernel's VmHWM; writing 5 to clear_refs
// resets it to what is resident now).
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peak_mb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}
double resident_mb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void turbojpeg_scaled(const std::vector<unsigned char>& jpeg, int denominator, std::vector<unsigned char>& out) {
    tjhandle h = tjInitDecompress();
    const tjscalingfactor scaling{1, denominator};
    const int w = TJSCALED(kWidth, scaling), hgt = TJSCALED(kHeight, scaling);
    tjDecompress2(h, jpeg.data(), jpeg.size(), out.data(), w, w * 3, hgt, TJPF_RGB, 0);
    tjDestroy(h);
}
void turbojpeg_half(const std::vector<unsigned char>& jpeg, std::vector<unsigned char>& out) {
    turbojpeg_scaled(jpeg, 2, out);
}

void img_load(const std::vector<unsigned char>& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = IMG_Load_RW(source, 1);
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
}

// Times show_file and the floor, interleaved, and reports both with their ratios.
template <typename Floor>
void against_floor(benchmark::State& state, const char* name, double decoded_mb, Floor floor) {
    if (!files().made()) {
        state.SkipWithError("ImageMagick's convert (with WebP) is needed to make the photos");
        return;
    }
    const std::string path = files().path(name);
    const double file_mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    benchmark::DoNotOptimize(show_file(path.c_str()));  // the mode is set, the caches warm
    script::clear_log();
    std::vector<double> shows, floors, show_faults, floor_faults;
    double added_mb = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            double faults = minor_faults();
            floors.push_back(milliseconds(floor));
            floor_faults.push_back(minor_faults() - faults);
            const double before = resident_mb();
            reset_peak();
            faults = minor_faults();
            shows.push_back(milliseconds([&] { benchmark::DoNotOptimize(show_file(path.c_str())); }));
            show_faults.push_back(minor_faults() - faults);
            added_mb = std::max(added_mb, peak_mb() - before);
            script::clear_log();
        }
    }
    state.counters["show_median_ms"] = median(shows);
    state.counters["show_worst_ms"] = worst(shows);
    state.counters["floor_median_ms"] = median(floors);
    state.counters["floor_worst_ms"] = worst(floors);
    state.counters["ratio_median"] = median(shows) / median(floors);
    state.counters["ratio_worst"] = worst(shows) / median(floors);
    state.counters["peak_added_MB"] = added_mb;
    state.counters["show_faults_median"] = median(show_faults);
    state.counters["floor_faults_median"] = median(floor_faults);
    state.counters["allowed_MB"] = file_mb + 1.2 * decoded_mb;
}

// A 12 MP JPEG shown beside turbojpeg's decode of it at a half.
void jpeg_against_half(benchmark::State& state, const char* name) {
    const std::string path = files().path(name);
    std::vector<unsigned char> out(static_cast<std::size_t>(kWidth / 2) * (kHeight / 2) * 3);
    against_floor(state, name, static_cast<double>(out.size()) / (1024.0 * 1024.0),
                  [&] { turbojpeg_half(read(path), out); });
}

void BM_ShowFile_Jpeg12MP_vs_TurbojpegHalf(benchmark::State& state) { jpeg_against_half(state, "PHONE.JPG"); }

// Chroma at half resolution, decoded at the luma's size (the show holds a few rows of its planes).
void BM_ShowFile_Jpeg12MPChromaHalved_vs_TurbojpegHalf(benchmark::State& state) {
    jpeg_against_half(state, "CHROMA.JPG");
}

// 4:2:2 chroma, which the planes path does not take: decoded in red, green and blue at a half.
void BM_ShowFile_Jpeg12MPChromaHalvedAcross_vs_TurbojpegHalf(benchmark::State& state) {
    jpeg_against_half(state, "SIDE.JPG");
}

// A portrait stored on its side: 3000 x 4000 upright fits 1024 x 768 at 576 x 768, decoded at a
// quarter (1000 x 750 as stored), reduced as stored and turned once fitted.
void BM_ShowFile_Jpeg12MPTurned_vs_TurbojpegQuarter(benchmark::State& state) {
    const std::string path = files().path("TURNED.JPG");
    std::vector<unsigned char> out(static_cast<std::size_t>(kWidth / 4) * (kHeight / 4) * 3);
    against_floor(state, "TURNED.JPG", static_cast<double>(out.size()) / (1024.0 * 1024.0),
                  [&] { turbojpeg_scaled(read(path), 4, out); });
}

void BM_ShowFile_Jpeg12MP_vs_ImgLoad(benchmark::State& state) {
    const std::string path = files().path("PHONE.JPG");
    against_floor(state, "PHONE.JPG", static_cast<double>(kWidth) * kHeight * 3 / 4 / (1024.0 * 1024.0),
                  [&] { img_load(read(path)); });
}

void BM_ShowFile_Png12MP_vs_ImgLoad(benchmark::State& state) {
    const std::string path = files().path("PHONE.PNG");
    against_floor(state, "PHONE.PNG", kWidth * kHeight * 3 / (1024.0 * 1024.0), [&] { img_load(read(path)); });
}

void BM_ShowFile_Webp12MP_vs_ImgLoad(benchmark::State& state) {
    const std::string path = files().path("PHONE.WEBP");
    against_floor(state, "PHONE.WEBP", kWidth * kHeight * 3 / (1024.0 * 1024.0), [&] { img_load(read(path)); });
}

BENCHMARK(BM_ShowFile_Jpeg12MP_vs_TurbojpegHalf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Jpeg12MPChromaHalved_vs_TurbojpegHalf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Jpeg12MPChromaHalvedAcross_vs_TurbojpegHalf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Jpeg12MPTurned_vs_TurbojpegQuarter)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Jpeg12MP_vs_ImgLoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Png12MP_vs_ImgLoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Webp12MP_vs_ImgLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
