// One full render of an 80 x 25 text screen to RGBA, with and without the border; and what a
// frame costs when only what changed is drawn (render_changes): a cursor blink, a frame of an
// animation that changes every pixel of a 640 x 480 picture, a frame in which nothing changed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/display/display_fit.h"
#include "frontend/display/frame_scaler.h"
#include "pc/animation.h"
#include "pc/font.h"
#include "pc/platform.h"
#include "pc/render.h"
#include "pc/render_changes.h"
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

// The cursor blinks on a screen without blinking cells: one cell drawn, on and off in turn.
void BM_RenderChangesCursorBlink(benchmark::State& state) {
    load_font_or_skip(state);
    fill_screen();
    for (int i = 0; i < 80 * 25; ++i)
        pc::text_memory()[(std::ptrdiff_t{2} * i) + 1] &= static_cast<std::uint8_t>(~pc::kAttrBlink);
    pc::LiveFrame live;
    pc::render_changes(live, true, 0);
    bool on = true;
    for (auto _ : state) {
        on = !on;
        pc::render_changes(live, on, 0);
        benchmark::DoNotOptimize(live.changes.data());
    }
}
BENCHMARK(BM_RenderChangesCursorBlink)->Unit(benchmark::kMicrosecond);

void BM_RenderChangesNothing(benchmark::State& state) {
    load_font_or_skip(state);
    fill_screen();
    pc::LiveFrame live;
    pc::render_changes(live, true, 0);
    for (auto _ : state) {
        pc::render_changes(live, true, 0);
        benchmark::DoNotOptimize(live.changes.data());
    }
}
BENCHMARK(BM_RenderChangesNothing)->Unit(benchmark::kMicrosecond);

// Two frames of noise over the whole of a 640 x 480 picture, shown in turn.
void BM_RenderChangesAnimationFrame(benchmark::State& state) {
    pc::set_video_mode(pc::VideoMode{101, pc::ModeKind::Graphics, 640, 480, 256});
    pc::Animation a{0, 0, 640, 480, {}, 0};
    for (std::size_t f = 0; f < 2; ++f) {
        std::vector<std::uint8_t> indices(std::size_t{640} * 480);
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * (7 + f) >> 3);
        a.frames.push_back({indices, 100});
    }
    if (!pc::start_animation(a)) state.SkipWithError("the animation did not start");
    std::int64_t now_ms = pc::platform::clock_ms();  // the animation's start
    pc::LiveFrame live;
    pc::render_changes(live, true, now_ms);
    for (auto _ : state) {
        now_ms += 100;
        pc::render_changes(live, true, now_ms);
        benchmark::DoNotOptimize(live.changes.data());
    }
}
BENCHMARK(BM_RenderChangesAnimationFrame)->Unit(benchmark::kMicrosecond);

// A playing animation's frame all the way into a 1024 x 768 window surface (XRGB): the changed
// spans drawn, taken into the window's layout and scaled, as the window draws it. Ten frames of
// smooth colour over the whole of a 640 x 480 picture with its border, shown in turn. No display
// server reads this window from another core, so the wide rows stored around the caches cost more
// here than they save in the real program (bench_waiting state 6 measures that).
void BM_AnimationFrameToWindow(benchmark::State& state) {
    pc::set_video_mode(pc::VideoMode{101, pc::ModeKind::Graphics, 640, 480, 256});
    pc::Animation a{0, 0, 640, 480, {}, 0};
    for (int f = 0; f < 10; ++f) {
        std::vector<std::uint8_t> indices(std::size_t{640} * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                indices[(static_cast<std::size_t>(y) * 640) + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(
                    127.5 + 64 * std::sin((x + f * 13) / 37.0) + 63 * std::cos((y - f * 7) / 23.0));
        a.frames.push_back({indices, 100});
    }
    for (int i = 0; i < 256; ++i)
        pc::set_palette_entry(i, pc::Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                         static_cast<std::uint8_t>(i * 3)});
    if (!pc::start_animation(a)) state.SkipWithError("the animation did not start");
    std::int64_t now_ms = pc::platform::clock_ms();
    pc::LiveFrame live;
    display::FrameScaler scaler;
    const display::PixelLayout layout{16, 8, 0, 0};
    const display::FitRect fit = display::fit_4_3(1024, 768);
    live.frame.image.packing = layout;  // rendered in the window's layout, as the window asks
    std::vector<std::uint32_t> window(std::size_t{1024} * 768);
    const display::PixelTarget target{reinterpret_cast<std::uint8_t*>(window.data()), 1024 * 4, 1024, 768};
    for (auto _ : state) {
        now_ms += 100;
        pc::render_changes(live, true, now_ms);
        const pc::DisplayFrame& f = live.frame;
        const pc::PixelRect active{f.active_x, f.active_y, f.active_width, f.active_height};
        display::scaler_take_changes(scaler, f.image, live.changes, layout, fit, 16, &active);
        for (const display::FitRect& change : scaler.changes) display::scaler_draw(scaler, change, target);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_AnimationFrameToWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
