// Decoding a 640 x 480 256-colour PCX held in memory into palette indices and its palette: the
// kit's own checked decoder beside SDL2_image's reader (with the copy of its surface into the
// kit's picture, which is what a picture shown through it costs). Two pictures: a plasma, where
// runs are rare, and a slide of flat shapes on a gradient, where runs are long.
#include <benchmark/benchmark.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/pcx_format.h"
#include "kit/picture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct PcxFiles {
    Bytes plasma, slide;
    PcxFiles() {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("quizbell-bench-pcx-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string d = dir.string();
        const std::string make = "convert -seed 3 -size 640x480 plasma: +dither -colors 256 -type palette " + d +
                                 "/PLASMA.PCX && " +
                                 "convert -size 640x480 gradient:navy-black -fill yellow -draw 'circle 320,160 320,60' "
                                 "-fill white -draw 'rectangle 40,300 600,420' -fill red -draw 'polygon 60,40 200,40 "
                                 "130,140' +dither -colors 256 -type palette " +
                                 d + "/SLIDE.PCX";
        if (std::system(make.c_str()) == 0) {
            plasma = read(dir / "PLASMA.PCX");
            slide = read(dir / "SLIDE.PCX");
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    static Bytes read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

const PcxFiles& files() {
    static const PcxFiles f;
    return f;
}

const Bytes& picture_file(benchmark::State& state) {
    const Bytes& bytes = state.range(0) == 0 ? files().plasma : files().slide;
    if (bytes.size() < 128) state.SkipWithError("ImageMagick convert is needed to make the pictures");
    state.SetLabel(state.range(0) == 0 ? "plasma" : "slide");
    return bytes;
}

void BM_PcxDecode_Kit(benchmark::State& state) {
    const Bytes& file = picture_file(state);
    if (file.size() < 128) return;
    kit::Picture picture;
    for (auto _ : state) {
        const kit::PcxHeader header = kit::parse_pcx_header(file.data());
        benchmark::DoNotOptimize(kit::decode_pcx(file, header, picture));
        benchmark::DoNotOptimize(picture.indices.data());
    }
}

// What the kit did with SDL2_image for these files: decode into a surface, copy its rows into the
// picture, take the palette from the file.
void BM_PcxDecode_SdlImage(benchmark::State& state) {
    const Bytes& file = picture_file(state);
    if (file.size() < 128) return;
    kit::Picture picture;
    for (auto _ : state) {
        SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        SDL_Surface* surface = IMG_LoadPCX_RW(source);
        SDL_RWclose(source);
        if (surface == nullptr) {
            state.SkipWithError("SDL2_image could not read the picture");
            break;
        }
        picture.width = surface->w;
        picture.height = surface->h;
        const auto width = static_cast<std::size_t>(surface->w);
        picture.indices.resize(width * static_cast<std::size_t>(surface->h));
        SDL_LockSurface(surface);
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        for (int row = 0; row < surface->h; ++row)
            std::memcpy(picture.indices.data() + static_cast<std::size_t>(row) * width,
                        pixels + static_cast<std::ptrdiff_t>(row) * surface->pitch, width);
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        kit::pcx_palette(file, kit::parse_pcx_header(file.data()), picture);
        benchmark::DoNotOptimize(picture.indices.data());
    }
}

BENCHMARK(BM_PcxDecode_Kit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PcxDecode_SdlImage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
