// show_file of the media kinds, beside a bare SDL2_image load of the same picture: the ratio of
// show_file to IMG_Load is the figure for pictures (it adds the header read, the mode set and the
// copy to the screen; for a photo larger than the screen, the reduction to fit).
#include <benchmark/benchmark.h>

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "media/show_file.h"
#include "pc/console_out.h"

namespace {

// Ten frames of 1024 x 768 plasma, blown up from a quarter the size (100 of them fit in a
// picture file's 32 MB).
std::string big_plasma_frames() {
    std::string frames;
    for (int seed = 1; seed <= 10; ++seed)
        frames += " \\( -size 256x192 -seed " + std::to_string(seed) + " plasma:fractal -scale 400% \\)";
    return frames;
}

// The pictures come from ImageMagick at start, in a directory of their own.
struct BenchFiles {
    std::filesystem::path dir;
    bool pictures = false;
    BenchFiles() {
        dir = std::filesystem::temp_directory_path() / ("quizbell-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string d = dir.string();
        const std::string make =
            "convert -seed 3 -size 640x480 plasma: +dither -colors 256 -type palette " + d + "/PIC.PCX && convert " +
            d + "/PIC.PCX " + d + "/PIC.GIF && convert -seed 4 -size 800x600 plasma: -resize 4000x3000! -quality 90 " +
            d + "/PHOTO.JPG && convert " + d + "/PHOTO.JPG -resize 1280x960! " + d + "/PHOTO.PCX && convert " + d +
            "/PHOTO.PCX " + d + "/PHOTO.PNG && convert -delay 10 -loop 0 " + d + "/PIC.GIF \\( " + d +
            "/PIC.GIF -flip \\) \\( " + d + "/PIC.GIF -flop \\) " + d + "/ANIM.GIF" + " && convert -delay 10 -loop 0" +
            big_plasma_frames() + " -duplicate 9,0-9 +dither -colors 256 " + d + "/ANIM100.GIF && convert " + d +
            "/ANIM100.GIF[0] " + d + "/FIRST100.GIF";
        pictures = std::system(make.c_str()) == 0;
        write("TEAM.BIN", 4000, 0);
        write("WELCOME.ANS", 4096, 1);
        enable_svga();
        pc::console_stop_passthrough();  // keep the text file off the benchmark's own output
    }
    ~BenchFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void write(const char* name, std::size_t bytes, int salt) const {
        std::vector<char> data(bytes);
        for (std::size_t i = 0; i < bytes; ++i)
            data[i] = static_cast<char>(' ' + (i * 7 + static_cast<std::size_t>(salt)) % 90);
        std::ofstream(dir / name, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    std::string path(const char* name) const { return (dir / name).string(); }
};

BenchFiles& files() {
    static BenchFiles f;
    return f;
}

void show(benchmark::State& state, const char* name) {
    const std::string path = files().path(name);
    if (!files().pictures) state.SkipWithError("ImageMagick convert is needed to make the pictures");
    for (auto _ : state) {
        benchmark::DoNotOptimize(show_file(path.c_str()));
        script::clear_log();
    }
}

void img_load(benchmark::State& state, const char* name) {
    const std::string path = files().path(name);
    if (!files().pictures) state.SkipWithError("ImageMagick convert is needed to make the pictures");
    for (auto _ : state) {
        SDL_Surface* surface = IMG_Load(path.c_str());
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
}

// The decoder alone, from memory, for what show_file's own PCX path costs beside it.
void BM_ImgLoadPcxFromMemory(benchmark::State& state) {
    if (!files().pictures) state.SkipWithError("ImageMagick convert is needed to make the pictures");
    std::ifstream in(files().path("PIC.PCX"), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* surface = IMG_LoadPCX_RW(source);
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
        SDL_RWclose(source);
    }
}

void BM_ShowFile_Pcx640x480x256(benchmark::State& state) { show(state, "PIC.PCX"); }
void BM_ImgLoad_Pcx640x480x256(benchmark::State& state) { img_load(state, "PIC.PCX"); }
void BM_ShowFile_Gif640x480x256(benchmark::State& state) { show(state, "PIC.GIF"); }
void BM_ImgLoad_Gif640x480x256(benchmark::State& state) { img_load(state, "PIC.GIF"); }
void BM_ShowFile_Jpeg4000x3000(benchmark::State& state) { show(state, "PHOTO.JPG"); }
void BM_ImgLoad_Jpeg4000x3000(benchmark::State& state) { img_load(state, "PHOTO.JPG"); }
void BM_ShowFile_Png1280x960(benchmark::State& state) { show(state, "PHOTO.PNG"); }
void BM_ShowFile_Pcx24_1280x960(benchmark::State& state) { show(state, "PHOTO.PCX"); }
void BM_ShowFile_GifAnimated3x640x480(benchmark::State& state) { show(state, "ANIM.GIF"); }
// The first frame of an animation of 100 large frames (the rest are decoded while it plays),
// beside that frame as a one-frame GIF.
void BM_ShowFile_GifAnimated100x1024x768(benchmark::State& state) { show(state, "ANIM100.GIF"); }
void BM_ShowFile_GifFirstOf100x1024x768(benchmark::State& state) { show(state, "FIRST100.GIF"); }
void BM_ShowFile_Bin4000(benchmark::State& state) { show(state, "TEAM.BIN"); }
void BM_ShowFile_Ans4096(benchmark::State& state) { show(state, "WELCOME.ANS"); }

BENCHMARK(BM_ShowFile_Pcx640x480x256);
BENCHMARK(BM_ImgLoad_Pcx640x480x256);
BENCHMARK(BM_ImgLoadPcxFromMemory);
BENCHMARK(BM_ShowFile_Gif640x480x256);
BENCHMARK(BM_ImgLoad_Gif640x480x256);
BENCHMARK(BM_ShowFile_Jpeg4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImgLoad_Jpeg4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Png1280x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Pcx24_1280x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_GifAnimated3x640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_GifAnimated100x1024x768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_GifFirstOf100x1024x768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowFile_Bin4000);
BENCHMARK(BM_ShowFile_Ans4096);

}  // namespace
