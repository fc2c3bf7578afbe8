// The window painter's frames by their changes against the same image painted whole: a new border
// colour is filled outside the active area, margin and border together, and must leave every pixel
// as a whole frame draws it, whatever the scale.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/display/display_fit.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/window_painter.h"

namespace {

constexpr int kImageW = 48, kImageH = 36;
const pc::PixelRect kActive{5, 4, 38, 28};

void fill(pc::RgbaImage& image, const pc::PixelRect& r, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            std::uint8_t* p =
                image.pixels.data() + (static_cast<std::size_t>(y) * kImageW + static_cast<std::size_t>(x)) * 4;
            p[0] = red;
            p[1] = green;
            p[2] = blue;
            p[3] = 255;
        }
}

// A bordered frame: the border one colour, the active area a pattern of its own.
pc::RgbaImage bordered_image(std::uint8_t border_red) {
    pc::RgbaImage image;
    image.width = kImageW;
    image.height = kImageH;
    image.pixels.assign(static_cast<std::size_t>(kImageW) * kImageH * 4, 0);
    fill(image, {0, 0, kImageW, kImageH}, border_red, 20, 30);
    for (int y = kActive.y; y < kActive.y + kActive.h; ++y)
        for (int x = kActive.x; x < kActive.x + kActive.w; ++x)
            fill(image, {x, y, 1, 1}, static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7), 99);
    return image;
}

// The border of the image as the renderer lists it: top, bottom, left, right.
std::vector<pc::PixelRect> border_rects() {
    const int right = kActive.x + kActive.w, bottom = kActive.y + kActive.h;
    return {{0, 0, kImageW, kActive.y},
            {0, bottom, kImageW, kImageH - bottom},
            {0, kActive.y, kActive.x, kActive.h},
            {right, kActive.y, kImageW - right, kActive.h}};
}

std::vector<std::uint8_t> surface_pixels(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h));
    std::memcpy(bytes.data(), s->pixels, bytes.size());
    return bytes;
}

struct SizeCase {
    const char* name;
    int window_w, window_h;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class BorderStep : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
        window.reset(SDL_CreateWindow("painter", 0, 0, GetParam().window_w, GetParam().window_h, SDL_WINDOW_HIDDEN));
        if (!window || SDL_GetWindowSurface(window.get()) == nullptr) GTEST_SKIP() << "no window surface";
    }
    void TearDown() override {
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    sdl::WindowPtr window;
};

TEST_P(BorderStep, PaintsEveryPixelAsAWholeFrameDoes) {
    sdl::WindowPainter painter;
    ASSERT_TRUE(
        sdl::paint_window(painter, window.get(), bordered_image(10), nullptr, display::fit_4_3, true, &kActive));
    // The border steps to another colour, and a cell of the active area changes with it.
    pc::RgbaImage next = bordered_image(200);
    fill(next, {kActive.x + 3, kActive.y + 2, 2, 3}, 1, 2, 3);
    std::vector<pc::PixelRect> changes = border_rects();
    changes.push_back({kActive.x + 3, kActive.y + 2, 2, 3});
    ASSERT_TRUE(sdl::paint_window(painter, window.get(), next, &changes, display::fit_4_3, false, &kActive));
    const std::vector<std::uint8_t> stepped = surface_pixels(window.get());

    sdl::WindowPainter whole;
    ASSERT_TRUE(sdl::paint_window(whole, window.get(), next, nullptr, display::fit_4_3, true, &kActive));
    EXPECT_TRUE(stepped == surface_pixels(window.get()));
    // And back: the border alone.
    pc::RgbaImage back = bordered_image(10);
    fill(back, {kActive.x + 3, kActive.y + 2, 2, 3}, 1, 2, 3);
    changes = border_rects();
    ASSERT_TRUE(sdl::paint_window(whole, window.get(), back, &changes, display::fit_4_3, false, &kActive));
    const std::vector<std::uint8_t> stepped_back = surface_pixels(window.get());
    sdl::WindowPainter fresh;
    ASSERT_TRUE(sdl::paint_window(fresh, window.get(), back, nullptr, display::fit_4_3, true, &kActive));
    EXPECT_TRUE(stepped_back == surface_pixels(window.get()));
    // The stepped painter repaints whole (an expose) from the frame it keeps: the border it took
    // by a fill is the image's.
    const std::vector<pc::PixelRect> none;
    ASSERT_TRUE(sdl::paint_window(painter, window.get(), next, &none, display::fit_4_3, true, &kActive));
    const std::vector<std::uint8_t> repainted = surface_pixels(window.get());
    sdl::WindowPainter next_whole;
    ASSERT_TRUE(sdl::paint_window(next_whole, window.get(), next, nullptr, display::fit_4_3, true, &kActive));
    EXPECT_TRUE(repainted == surface_pixels(window.get()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BorderStep,
                         ::testing::Values(SizeCase{"same_size", kImageW, kImageH},
                                           SizeCase{"uneven_scale_letterboxed", 643, 401},
                                           SizeCase{"uneven_scale_pillarboxed", 311, 157}, SizeCase{"shrunk", 37, 29}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
