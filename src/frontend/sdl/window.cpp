#include "frontend/sdl/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/sdl/display_fit.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/trace.h"
#include "pc/render.h"
#include "pc/video.h"

namespace sdl {
namespace {

constexpr int kWindowedWidth = 960;  // 4:3, when started or toggled into a window
constexpr int kWindowedHeight = 720;
constexpr int kDefaultRefreshHz = 60;

WindowPtr g_window;
RendererPtr g_renderer;
TexturePtr g_texture;
int g_texture_w = 0, g_texture_h = 0;
bool g_video_subsystem = false;

pc::DisplayFrame g_frame;
bool g_presented_once = false;
std::uint32_t g_presented_generation = 0;
bool g_presented_blink_on = true;
bool g_repaint = true;
std::uint32_t g_last_present_ms = 0;
std::uint32_t g_frame_interval_ms = 1000 / kDefaultRefreshHz;

// Whether the screen changes with the blink phase (blinking cells, or a cursor), worked out
// once a display generation: the main line asks at every input query.
bool g_blinks = false;
bool g_blinks_known = false;
std::uint32_t g_blinks_generation = 0;

bool display_blinks() {
    const std::uint32_t generation = pc::display_generation();
    if (!g_blinks_known || generation != g_blinks_generation) {
        const pc::VideoMode& mode = pc::video_mode();
        g_blinks = mode.kind == pc::ModeKind::Text &&
                   (text_blinks(pc::text_memory(), mode.width, mode.height) || pc::cursor_visible());
        g_blinks_known = true;
        g_blinks_generation = generation;
    }
    return g_blinks;
}

bool frame_due(std::uint32_t now_ms) {
    if (!g_window) return false;
    return g_repaint || !g_presented_once || pc::display_generation() != g_presented_generation ||
           (display_blinks() && blink_phase_on(now_ms) != g_presented_blink_on);
}

void read_refresh_rate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(g_window.get());
    const int refresh_hz =
        (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            ? mode.refresh_rate
            : kDefaultRefreshHz;
    g_frame_interval_ms = static_cast<std::uint32_t>(1000 / refresh_hz);
}

// SDL falls back on drivers that show nothing (offscreen, dummy) when there is no display; they
// count only when asked for by name (SDL_VIDEODRIVER, as tests do).
bool shows_a_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !invisible || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

// The window position that centres it on a display.
int centred_on(int display) {
    return static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | static_cast<unsigned>(display));
}

// The display the mouse pointer is on: where the user is looking when the program starts.
int pointer_display() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    const SDL_Point pointer{x, y};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds)) return display;
    }
    return 0;
}

bool upload(const pc::RgbaImage& image) {
    if (!g_texture || g_texture_w != image.width || g_texture_h != image.height) {
        g_texture.reset(SDL_CreateTexture(g_renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, image.width, image.height));
        g_texture_w = g_texture ? image.width : 0;
        g_texture_h = g_texture ? image.height : 0;
        if (!g_texture) return false;
    }
    return SDL_UpdateTexture(g_texture.get(), nullptr, image.pixels.data(), image.width * 4) == 0;
}

void present(std::uint32_t now_ms) {
    const bool blink_on = blink_phase_on(now_ms);
    pc::render_display(g_frame, blink_on);
    const pc::RgbaImage& image = g_frame.image;
    const bool has_image = image.width > 0 && image.height > 0 &&
                           image.pixels.size() >= static_cast<std::size_t>(image.width) *
                                                      static_cast<std::size_t>(image.height) * 4;

    // The border colour fills the whole window around the picture.
    std::uint8_t border[3] = {0, 0, 0};
    if (has_image && (g_frame.active_x > 0 || g_frame.active_y > 0))
        std::copy_n(image.pixels.begin(), 3, border);
    SDL_SetRenderDrawColor(g_renderer.get(), border[0], border[1], border[2], 255);
    SDL_RenderClear(g_renderer.get());

    if (has_image && upload(image)) {
        int output_w = 0, output_h = 0;
        SDL_GetRendererOutputSize(g_renderer.get(), &output_w, &output_h);
        const FitRect fit = fit_4_3(output_w, output_h);
        SDL_SetTextureScaleMode(g_texture.get(), is_integer_scale(fit, image.width, image.height)
                                                     ? SDL_ScaleModeNearest
                                                     : SDL_ScaleModeLinear);
        const SDL_Rect target{fit.x, fit.y, fit.w, fit.h};
        SDL_RenderCopy(g_renderer.get(), g_texture.get(), nullptr, &target);
    }
    SDL_RenderPresent(g_renderer.get());

    g_presented_once = true;
    g_presented_generation = pc::display_generation();
    g_presented_blink_on = blink_on;
    g_repaint = false;
    g_last_present_ms = now_ms;
    trace(SDL_GetTicks(), "present generation %u mode %d (%u ms)", g_presented_generation,
          pc::video_mode().number, SDL_GetTicks() - now_ms);
}

}  // namespace

bool window_open() {
    if (g_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "QuizBell: no display to open the window on (%s)\n", SDL_GetError());
        return false;
    }
    g_video_subsystem = true;
    if (!shows_a_display()) {
        std::fprintf(stderr, "QuizBell: no display to open the window on\n");
        window_close();
        return false;
    }
    const bool windowed = std::getenv("QUIZBELL_WINDOWED") != nullptr;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (windowed ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    // Full-screen, the window is also made the display's size at its origin, so it covers the
    // display even where no window manager carries the full-screen request out.
    const int display = pointer_display();
    SDL_Rect bounds{centred_on(display), centred_on(display),
                    kWindowedWidth, kWindowedHeight};
    if (!windowed) SDL_GetDisplayBounds(display, &bounds);
    g_window.reset(SDL_CreateWindow("QuizBell", bounds.x, bounds.y, bounds.w, bounds.h, flags));
    if (g_window) {
        g_renderer.reset(SDL_CreateRenderer(g_window.get(), -1, 0));
        if (!g_renderer) g_renderer.reset(SDL_CreateRenderer(g_window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!g_window || !g_renderer) {
        std::fprintf(stderr, "QuizBell: cannot open the window (%s)\n", SDL_GetError());
        window_close();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(g_renderer.get(), &info) == 0)
        trace(SDL_GetTicks(), "video %s, renderer %s", SDL_GetCurrentVideoDriver(), info.name);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    read_refresh_rate();
    g_presented_once = false;
    g_repaint = true;
    window_present_if_due();
    return true;
}

void window_close() {
    g_texture.reset();
    g_texture_w = g_texture_h = 0;
    g_renderer.reset();
    g_window.reset();
    if (g_video_subsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_video_subsystem = false;
}

bool window_is_open() { return static_cast<bool>(g_window); }

void window_handle_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: g_repaint = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            read_refresh_rate();
            g_repaint = true;
            break;
        default: break;
    }
}

void window_toggle_fullscreen() {
    if (!g_window) return;
    const bool full = (SDL_GetWindowFlags(g_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(g_window.get()));
    SDL_Rect bounds{};
    // As at opening: the display's size and origin as well, for a desktop without a window manager.
    if (!full && SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(g_window.get(), bounds.x, bounds.y);
        SDL_SetWindowSize(g_window.get(), bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(g_window.get(), full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    if (full) {
        SDL_SetWindowSize(g_window.get(), kWindowedWidth, kWindowedHeight);
        SDL_SetWindowPosition(g_window.get(), centred_on(display), centred_on(display));
    }
    g_repaint = true;
}

void window_set_title(const char* title) {
    if (g_window) SDL_SetWindowTitle(g_window.get(), title);
}

void window_present_if_due() {
    const std::uint32_t now_ms = SDL_GetTicks();
    if (frame_due(now_ms) && now_ms - g_last_present_ms >= g_frame_interval_ms) present(now_ms);
}

int window_wait_limit_ms(int max_ms) {
    const std::uint32_t now_ms = SDL_GetTicks();
    if (frame_due(now_ms)) {
        const std::uint32_t since = now_ms - g_last_present_ms;
        const int left = since >= g_frame_interval_ms ? 0 : static_cast<int>(g_frame_interval_ms - since);
        return std::min(max_ms, left);
    }
    if (g_window && display_blinks()) {
        const int left = kBlinkHalfPeriodMs - static_cast<int>(now_ms % kBlinkHalfPeriodMs);
        return std::min(max_ms, left);
    }
    return max_ms;
}

}  // namespace sdl
