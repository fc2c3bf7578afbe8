// One full render of an 80 x 25 text screen to RGBA, with and without the border.
#include <benchmark/benchmark.h>

#include <string>

#include "pc/font.h"
#include "pc/render.h"
#include "pc/video.h"

namespace {

// A busy screen: every cell a different character and attribute, some of them blinking.
void fill_screen() {
    pc::set_video_mode(pc::text_mode_80());
    std::uint8_t* cells = pc::text_memory();
    for (int i = 0; i < 80 * 25; ++i) {
        cells[std::ptrdiff_t{2} * i] = static_cast<std::uint8_t>(i * 7 + 32);
        cells[std::ptrdiff_t{2} * i + 1] = static_cast<std::uint8_t>(i * 13);
    }
    pc::set_cursor_position(12, 40);
}

void load_font_or_skip(benchmark::State& state) {
    std::string message;
    if (!pc::load_font(message)) state.SkipWithError(message.c_str());
}

void BM_RenderActiveText80(benchmark::State& state) {
    load_font_or_skip(state);
    fill_screen();
    pc::RgbaImage image;
    for (auto _ : state) {
        pc::render_active(image, true);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_RenderActiveText80)->Unit(benchmark::kMicrosecond);

void BM_RenderDisplayText80(benchmark::State& state) {
    load_font_or_skip(state);
    fill_screen();
    pc::DisplayFrame frame;
    for (auto _ : state) {
        pc::render_display(frame, true);
        benchmark::DoNotOptimize(frame.image.pixels.data());
    }
}
BENCHMARK(BM_RenderDisplayText80)->Unit(benchmark::kMicrosecond);

// The direct-colour mode's 1024 x 768 with its border, what a window present of a photo costs.
void BM_RenderDisplayDirectColour(benchmark::State& state) {
    pc::set_video_mode(pc::VideoMode{28, pc::ModeKind::DirectColour, 1024, 768, 1 << 24});
    for (int i = 0; i < 1024 * 768 * 3; ++i) pc::direct_framebuffer()[i] = static_cast<std::uint8_t>(i * 7);
    pc::DisplayFrame frame;
    for (auto _ : state) {
        pc::render_display(frame, true);
        benchmark::DoNotOptimize(frame.image.pixels.data());
    }
}
BENCHMARK(BM_RenderDisplayDirectColour)->Unit(benchmark::kMicrosecond);

}  // namespace
