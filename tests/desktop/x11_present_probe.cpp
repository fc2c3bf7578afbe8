// The small present (frontend/sdl/x11_present.h) on a real X server: after each case's
// rectangles go out, the window's pixels read back from the server are the window surface's as
// they were when presented, pixel for pixel, though the surface was written again at once; and
// what it refuses (too large, outside the surface) it leaves unsent. Run under a virtual X server
// by x11_present_test.sh; exits 77 when SDL's video driver is not X11.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/sdl/x11_present.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Case {
    const char* name;
    std::vector<SDL_Rect> rects;
    int fills;  // the first rectangles are fills of one pixel
    bool sent;  // what x11_present_rects is to answer
};

int failures = 0;

void fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

// Pixels no two rectangles or frames share: each case draws its own pattern.
std::uint32_t pattern(int x, int y, int frame) {
    return static_cast<std::uint32_t>(((x * 7 + frame * 31) & 0xFF) << 16 | ((y * 5 + frame * 17) & 0xFF) << 8 |
                                      ((x + y + frame * 53) & 0xFF));
}

std::uint32_t& pixel(SDL_Surface* s, int x, int y) {
    const std::ptrdiff_t offset = (std::ptrdiff_t{y} * s->pitch) + (std::ptrdiff_t{x} * 4);
    return *reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + offset);
}

// The window's pixels as the X server has them.
std::vector<std::uint32_t> server_pixels(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    std::vector<std::uint32_t> pixels;
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return pixels;
    Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

bool compare(SDL_Window* window, const std::vector<std::uint32_t>& expected, const char* name) {
    const std::vector<std::uint32_t> shown = server_pixels(window);
    if (shown.size() != expected.size()) {
        fail(std::string(name) + ": cannot read the window back");
        return false;
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != expected[i]) {
            char line[160];
            std::snprintf(line, sizeof line, "%s: pixel %zu,%zu is %06x, not %06x", name, i % kWidth, i / kWidth,
                          shown[i], expected[i]);
            fail(line);
            return false;
        }
    return true;
}

std::vector<std::uint32_t> surface_pixels(SDL_Surface* s) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(pixel(s, x, y) & 0xFFFFFF);
    return pixels;
}

constexpr std::uint32_t kBorderPixel = 0x0055AA;

// Draws the case's rectangles into the surface: its fills in kBorderPixel, the rest in the
// frame's pattern; expected follows when the case is to be sent.
void draw_case(SDL_Surface* surface, const Case& c, int frame, std::vector<std::uint32_t>& expected) {
    for (std::size_t i = 0; i < c.rects.size(); ++i) {
        const SDL_Rect& r = c.rects[i];
        const bool fill = static_cast<int>(i) < c.fills;
        for (int y = r.y; y < std::min(r.y + r.h, kHeight); ++y)
            for (int x = r.x; x < std::min(r.x + r.w, kWidth); ++x) {
                const std::uint32_t p = fill ? kBorderPixel : pattern(x, y, frame);
                pixel(surface, x, y) = p;
                if (c.sent) expected[(static_cast<std::size_t>(y) * kWidth) + static_cast<std::size_t>(x)] = p;
            }
    }
}

void invert(SDL_Surface* surface) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixel(surface, x, y) ^= 0xFFFFFF;
}

// One case presented and read back; expected is what the window shows afterwards.
void run_case(sdl::X11Present& present, SDL_Window* window, SDL_Surface* surface, const Case& c, int frame,
              std::vector<std::uint32_t>& expected) {
    const std::vector<std::uint32_t> before = expected;
    draw_case(surface, c, frame, expected);
    const bool sent = sdl::x11_present_rects(present, window, surface, c.rects.data(), static_cast<int>(c.rects.size()),
                                             c.fills, kBorderPixel);
    if (sent != c.sent) fail(std::string(c.name) + (sent ? ": sent" : ": not sent"));
    // Written again at once: what the server shows must be what was presented.
    invert(surface);
    compare(window, sent ? expected : before, c.name);
    invert(surface);
    if (!sent) {
        // What SDL's path shows of the same surface, to go on from.
        SDL_UpdateWindowSurface(window);
        expected = surface_pixels(surface);
        compare(window, expected, "SDL's frame after a refusal");
    }
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("FAIL: no video (%s)\n", SDL_GetError());
        return 1;
    }
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
        std::printf("x11 present probe skipped: the video driver is %s\n", SDL_GetCurrentVideoDriver());
        SDL_Quit();
        return 77;
    }
    SDL_Window* window = SDL_CreateWindow("present probe", 0, 0, kWidth, kHeight, SDL_WINDOW_BORDERLESS);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        std::printf("FAIL: no 32-bit window surface (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_Delay(200);  // mapped
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixel(surface, x, y) = pattern(x, y, 0);
    SDL_UpdateWindowSurface(window);
    std::vector<std::uint32_t> expected = surface_pixels(surface);
    compare(window, expected, "the first frame through SDL");

    // Rows of the window's width just over what the small present takes; the border's strips are
    // over it too, but fills send no pixels.
    const int big_rows = static_cast<int>(sdl::kX11CoreBytes / (std::size_t{4} * kWidth)) + 1;
    const Case cases[] = {
        {"a cursor cell", {{100, 200, 10, 3}}, 0, true},
        {"a cell at the bottom right corner", {{kWidth - 13, kHeight - 31, 13, 31}}, 0, true},
        {"a border's four strips, filled",
         {{0, 0, kWidth, 40},
          {0, kHeight - 40, kWidth, 40},
          {0, 40, 32, kHeight - 80},
          {kWidth - 32, 40, 32, kHeight - 80}},
         4,
         true},
        {"a border filled and two cells put",
         {{0, 0, kWidth, 40}, {0, kHeight - 40, kWidth, 40}, {60, 60, 16, 16}, {300, 100, 16, 16}},
         2,
         true},
        {"rectangles too large", {{0, 0, kWidth, big_rows}}, 0, false},
        {"a rectangle outside the surface", {{kWidth - 8, 0, 16, 16}}, 0, false},
    };
    sdl::X11Present present;
    int frame = 1;
    for (const Case& c : cases) run_case(present, window, surface, c, frame++, expected);
    sdl::x11_present_reset(present);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (failures != 0) return 1;
    std::printf("x11 present probe passed\n");
    return 0;
}
