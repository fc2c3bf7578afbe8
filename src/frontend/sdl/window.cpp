#include "frontend/sdl/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/command_line.h"
#include "frontend/display/display_fit.h"
#include "frontend/display/frame_schedule.h"
#include "frontend/display/window_place.h"
#include "frontend/host_view/host_facts.h"
#include "frontend/linux_system/trace.h"
#include "frontend/sdl/displays.h"
#include "frontend/sdl/host_window.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/wide_display.h"
#include "frontend/sdl/window_painter.h"
#include "frontend/sources/monotonic_clock.h"
#include "pc/platform.h"
#include "pc/render.h"
#include "pc/render_changes.h"
#include "pc/video.h"

namespace sdl {
namespace {

// Everything the show's window keeps between calls.
struct ShowWindow {
    WindowPtr window;
    bool video_subsystem = false;
    WindowPainter painter;
    display::Area windowed;  // where the window goes when it leaves full screen (on windowed_display)
    int windowed_display = 0;
    pc::LiveFrame frame;  // drawn frame by frame where the display changed
    display::FrameSchedule schedule;
};

ShowWindow show_window;

bool frame_due(std::uint32_t now_ms) {
    return show_window.window && display::frame_due(show_window.schedule, now_ms, pc::platform::clock_ms());
}

void read_refresh_rate() {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(show_window.window.get());
    const bool known = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0;
    display::schedule_refresh_rate(show_window.schedule, known ? mode.refresh_rate : 0);
}

// Every mode's frame at 4:3, as a PC's monitor shows it; a direct-colour mode's at its own aspect,
// its pixels square, so a wide one (--wide) fills a wide display (mode 28's is 4:3 already).
display::FitRect fit_show(int output_w, int output_h) {
    if (pc::video_mode().kind != pc::ModeKind::DirectColour) return display::fit_4_3(output_w, output_h);
    const pc::RgbaImage& image = show_window.frame.frame.image;
    return display::fit_own_aspect(output_w, output_h, image.width, image.height);
}

void present(std::uint32_t now_ms) {
    const bool blink_on = display::blink_phase_on(now_ms);
    const std::int64_t machine_ms = pc::platform::clock_ms();
    pc::LiveFrame& live = show_window.frame;
    live.frame.image.packing = show_window.painter.layout;  // the window's own: no conversion there
    pc::render_changes(live, blink_on, machine_ms);
    // Only what the display changed is drawn, unless the window needs all of it.
    const bool content = display::frame_content_due(show_window.schedule);
    const bool whole = show_window.schedule.repaint || !show_window.schedule.presented_once;
    const pc::DisplayFrame& shown = live.frame;
    const pc::PixelRect active{shown.active_x, shown.active_y, shown.active_width, shown.active_height};
    const bool bordered = shown.active_x > 0 || shown.active_y > 0;
    paint_window(show_window.painter, show_window.window.get(), shown.image, &live.changes, fit_show, whole,
                 bordered ? &active : nullptr);
    display::frame_presented(show_window.schedule, now_ms, blink_on, machine_ms, content);
    // The active picture's centre pixel tells a measurement which frame shows a new picture.
    const pc::DisplayFrame& f = live.frame;
    const std::size_t centre =
        (static_cast<std::size_t>(f.active_y + f.active_height / 2) * static_cast<std::size_t>(f.image.width) +
         static_cast<std::size_t>(f.active_x + f.active_width / 2)) *
        4;
    std::uint32_t pixel = 0;
    const bool has_centre = centre + 4 <= f.image.pixels.size();
    if (has_centre) std::memcpy(&pixel, f.image.pixels.data() + centre, 4);
    const pc::Rgb rgb = has_centre ? pc::unpack_pixel(f.image.packing, pixel) : pc::Rgb{};
    // How it went out tells a desktop test which frames to compare: whole or changes, sent
    // directly to X or through SDL, in which blink phase.
    linux_system::trace(SDL_GetTicks(),
                        "present generation %u mode %d (%u ms) centre %02x%02x%02x picture_us %lld at_us %lld whole %d "
                        "direct %d blink %d",
                        show_window.schedule.presented_generation, pc::video_mode().number, SDL_GetTicks() - now_ms,
                        rgb.r, rgb.g, rgb.b, static_cast<long long>(pc::last_picture_drawing_us()),
                        static_cast<long long>(sources::monotonic_us()), whole ? 1 : 0,
                        show_window.painter.sent_directly ? 1 : 0, blink_on ? 1 : 0);
}

}  // namespace

bool window_open() {
    if (show_window.window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "QuizBell: no display to open the window on (%s)\n", SDL_GetError());
        return false;
    }
    show_window.video_subsystem = true;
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
    show_window.window.reset(SDL_CreateWindow("QuizBell", at.x, at.y, at.w, at.h, flags));
    SDL_Surface* surface = show_window.window ? SDL_GetWindowSurface(show_window.window.get()) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "QuizBell: cannot open the window (%s)\n", SDL_GetError());
        window_close();
        return false;
    }
    linux_system::trace(SDL_GetTicks(), "video %s, window surface %s", SDL_GetCurrentVideoDriver(),
                        SDL_GetPixelFormatName(surface->format->format));
    wide_display_follow(show_window.window.get());
    show_window.windowed = plan.show_windowed;
    show_window.windowed_display = plan.show.display;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    read_refresh_rate();
    show_window.schedule.presented_once = false;
    show_window.schedule.repaint = true;
    // The show begins: its running time counts from here.
    host_view::note_show_started(host_facts(), sources::monotonic_us());
    if (plan.host_view) host_window_open(plan.host);
    window_present_if_due();
    return true;
}

void window_close() {
    host_window_close();
    painter_reset(show_window.painter);
    show_window.window.reset();
    if (show_window.video_subsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    show_window.video_subsystem = false;
}

void window_handle_event(const SDL_WindowEvent& event) {
    if (host_window_owns(event.windowID)) {
        host_window_handle_event(event);
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            wide_display_follow(show_window.window.get());
            show_window.schedule.repaint = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: show_window.schedule.repaint = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            read_refresh_rate();
            show_window.schedule.repaint = true;
            break;
        default: break;
    }
}

void window_toggle_fullscreen() {
    if (!show_window.window) return;
    const bool full = (SDL_GetWindowFlags(show_window.window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    const int display_index = std::max(0, SDL_GetWindowDisplayIndex(show_window.window.get()));
    SDL_Rect bounds{};
    // As at opening: the display's size and origin as well, for a desktop without a window manager.
    if (!full && SDL_GetDisplayBounds(display_index, &bounds) == 0) {
        SDL_SetWindowPosition(show_window.window.get(), bounds.x, bounds.y);
        SDL_SetWindowSize(show_window.window.get(), bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(show_window.window.get(), full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    if (full) {
        // Where it was planned to go, unless it has been moved to another display since.
        const bool planned = display_index == show_window.windowed_display && show_window.windowed.w > 0;
        const auto centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | static_cast<unsigned>(display_index));
        SDL_SetWindowSize(show_window.window.get(), planned ? show_window.windowed.w : display::kShowWindowWidth,
                          planned ? show_window.windowed.h : display::kShowWindowHeight);
        SDL_SetWindowPosition(show_window.window.get(), planned ? show_window.windowed.x : centred,
                              planned ? show_window.windowed.y : centred);
    }
    show_window.schedule.repaint = true;
}

void window_set_title(const char* title) {
    if (show_window.window) SDL_SetWindowTitle(show_window.window.get(), title);
}

void window_present_if_due() {
    const std::uint32_t now_ms = SDL_GetTicks();
    if (frame_due(now_ms) && display::frame_wait_ms(show_window.schedule, now_ms) == 0) present(now_ms);
    host_window_present_if_due();
}

int window_wait_limit_ms(int max_ms) {
    max_ms = host_window_wait_limit_ms(max_ms);
    if (!show_window.window) return max_ms;
    return display::frame_wait_limit_ms(show_window.schedule, SDL_GetTicks(), pc::platform::clock_ms(), max_ms);
}

}  // namespace sdl
