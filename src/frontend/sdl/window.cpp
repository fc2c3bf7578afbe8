#include "frontend/sdl/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/command_line.h"
#include "frontend/display/display_fit.h"
#include "frontend/display/window_place.h"
#include "frontend/host_view/host_facts.h"
#include "frontend/linux_input/monotonic_clock.h"
#include "frontend/sdl/host_window.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/trace.h"
#include "frontend/sdl/window_painter.h"
#include "pc/animation.h"
#include "pc/platform.h"
#include "pc/render.h"
#include "pc/video.h"

namespace sdl {
namespace {

constexpr int kDefaultRefreshHz = 60;

// Everything the window keeps between calls.
struct WindowState {
    WindowPtr window;
    bool video_subsystem = false;
    WindowPainter painter;
    display::Area windowed;  // where the window goes when it leaves full screen (on windowed_display)
    int windowed_display = 0;

    pc::DisplayFrame frame;
    bool presented_once = false;
    std::uint32_t presented_generation = 0;
    bool presented_blink_on = true;
    int presented_animation_frame = -1;
    bool repaint = true;
    std::uint32_t last_present_ms = 0;
    std::uint32_t last_content_ms = 0;  // the last frame that showed a change (not just a blink)
    std::uint32_t frame_interval_ms = 1000 / kDefaultRefreshHz;

    // Whether the screen changes with the blink phase (blinking cells, or a cursor), worked out
    // once a display generation: the main line asks at every input query.
    bool blinks = false;
    bool blinks_known = false;
    std::uint32_t blinks_generation = 0;
};

WindowState g;

bool display_blinks() {
    const std::uint32_t generation = pc::display_generation();
    if (!g.blinks_known || generation != g.blinks_generation) {
        const pc::VideoMode& mode = pc::video_mode();
        g.blinks = mode.kind == pc::ModeKind::Text &&
                   (display::text_blinks(pc::text_memory(), mode.width, mode.height) || pc::cursor_visible());
        g.blinks_known = true;
        g.blinks_generation = generation;
    }
    return g.blinks;
}

bool content_due() { return g.repaint || !g.presented_once || pc::display_generation() != g.presented_generation; }

// An animation's frames change on the machine's clock, the blink on SDL's.
bool frame_due(std::uint32_t now_ms) {
    if (!g.window) return false;
    return content_due() || (display_blinks() && display::blink_phase_on(now_ms) != g.presented_blink_on) ||
           pc::animation_frame_at(pc::platform::clock_ms()) != g.presented_animation_frame;
}

// Milliseconds until a due frame may be presented: at most one a refresh, but a change (a new
// picture) counts only the frames that showed changes, so it is never held back by a blink
// presented just before it.
int frame_wait_ms(std::uint32_t now_ms) {
    const std::uint32_t since = now_ms - (content_due() ? g.last_content_ms : g.last_present_ms);
    return since >= g.frame_interval_ms ? 0 : static_cast<int>(g.frame_interval_ms - since);
}

void read_refresh_rate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(g.window.get());
    const int refresh_hz = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
                               ? mode.refresh_rate
                               : kDefaultRefreshHz;
    g.frame_interval_ms = static_cast<std::uint32_t>(1000 / refresh_hz);
}

// SDL falls back on drivers that show nothing (offscreen, dummy) when there is no display; they
// count only when asked for by name (SDL_VIDEODRIVER, as tests do).
bool shows_a_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !invisible || std::getenv("SDL_VIDEODRIVER") != nullptr;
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

// The bounds of every display, in SDL's order.
std::vector<display::Area> display_areas() {
    std::vector<display::Area> areas;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) bounds = {0, 0, 0, 0};
        areas.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return areas;
}

void present(std::uint32_t now_ms) {
    const bool blink_on = display::blink_phase_on(now_ms);
    const std::int64_t machine_ms = pc::platform::clock_ms();
    pc::render_display(g.frame, blink_on, machine_ms);
    // Only a blink leaves the display generation as it was: then only what blinked is drawn.
    const bool full = content_due();
    paint_window(g.painter, g.window.get(), g.frame.image, display::fit_4_3, full,
                 g.frame.active_x > 0 || g.frame.active_y > 0);
    if (full) g.last_content_ms = now_ms;

    g.presented_once = true;
    g.presented_generation = pc::display_generation();
    g.presented_blink_on = blink_on;
    g.presented_animation_frame = pc::animation_frame_at(machine_ms);
    g.repaint = false;
    g.last_present_ms = now_ms;
    trace(SDL_GetTicks(), "present generation %u mode %d (%u ms) at_us %lld", g.presented_generation,
          pc::video_mode().number, SDL_GetTicks() - now_ms, static_cast<long long>(linux_input::monotonic_us()));
}

}  // namespace

bool window_open() {
    if (g.window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "QuizBell: no display to open the window on (%s)\n", SDL_GetError());
        return false;
    }
    g.video_subsystem = true;
    if (!shows_a_display()) {
        std::fprintf(stderr, "QuizBell: no display to open the window on\n");
        window_close();
        return false;
    }
    // On X the window surface is to be the window's own pixels, put to the display as they are,
    // not a texture that SDL would draw through a renderer behind our back. Other drivers may
    // have no window pixels of their own, and keep SDL's choice.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const display::WindowPlan plan = display::plan_windows(display_areas(), pointer_display(), cli::options());
    if (!plan.note.empty()) std::fprintf(stderr, "%s\n", plan.note.c_str());
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (plan.show.full_screen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    // Full-screen, the window is also made the display's size at its origin, so it covers the
    // display even where no window manager carries the full-screen request out.
    const display::Area& at = plan.show.area;
    g.window.reset(SDL_CreateWindow("QuizBell", at.x, at.y, at.w, at.h, flags));
    SDL_Surface* surface = g.window ? SDL_GetWindowSurface(g.window.get()) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "QuizBell: cannot open the window (%s)\n", SDL_GetError());
        window_close();
        return false;
    }
    trace(SDL_GetTicks(), "video %s, window surface %s", SDL_GetCurrentVideoDriver(),
          SDL_GetPixelFormatName(surface->format->format));
    g.windowed = plan.show_windowed;
    g.windowed_display = plan.show.display;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    read_refresh_rate();
    g.presented_once = false;
    g.repaint = true;
    // The show begins: its running time counts from here.
    host_view::note_show_started(host_facts(), linux_input::monotonic_us());
    if (plan.host_view) host_window_open(plan.host);
    window_present_if_due();
    return true;
}

void window_close() {
    host_window_close();
    painter_reset(g.painter);
    g.window.reset();
    if (g.video_subsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g.video_subsystem = false;
}

void window_handle_event(const SDL_WindowEvent& event) {
    if (host_window_owns(event.windowID)) {
        host_window_handle_event(event);
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: g.repaint = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            read_refresh_rate();
            g.repaint = true;
            break;
        default: break;
    }
}

void window_toggle_fullscreen() {
    if (!g.window) return;
    const bool full = (SDL_GetWindowFlags(g.window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(g.window.get()));
    SDL_Rect bounds{};
    // As at opening: the display's size and origin as well, for a desktop without a window manager.
    if (!full && SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(g.window.get(), bounds.x, bounds.y);
        SDL_SetWindowSize(g.window.get(), bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(g.window.get(), full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    if (full) {
        // Where it was planned to go, unless it has been moved to another display since.
        const bool planned = display == g.windowed_display && g.windowed.w > 0;
        const auto centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | static_cast<unsigned>(display));
        SDL_SetWindowSize(g.window.get(), planned ? g.windowed.w : display::kShowWindowWidth,
                          planned ? g.windowed.h : display::kShowWindowHeight);
        SDL_SetWindowPosition(g.window.get(), planned ? g.windowed.x : centred, planned ? g.windowed.y : centred);
    }
    g.repaint = true;
}

void window_set_title(const char* title) {
    if (g.window) SDL_SetWindowTitle(g.window.get(), title);
}

void window_present_if_due() {
    const std::uint32_t now_ms = SDL_GetTicks();
    if (frame_due(now_ms) && frame_wait_ms(now_ms) == 0) present(now_ms);
    host_window_present_if_due();
}

int window_wait_limit_ms(int max_ms) {
    max_ms = host_window_wait_limit_ms(max_ms);
    const std::uint32_t now_ms = SDL_GetTicks();
    if (frame_due(now_ms)) return std::min(max_ms, frame_wait_ms(now_ms));
    int limit_ms = max_ms;
    if (g.window && display_blinks()) {
        const int left = display::kBlinkHalfPeriodMs - static_cast<int>(now_ms % display::kBlinkHalfPeriodMs);
        limit_ms = std::min(limit_ms, left);
    }
    const std::int64_t next_frame_ms = g.window ? pc::animation_ms_to_change(pc::platform::clock_ms()) : -1;
    if (next_frame_ms >= 0) limit_ms = static_cast<int>(std::min<std::int64_t>(limit_ms, next_frame_ms));
    return limit_ms;
}

}  // namespace sdl
