#include "frontend/sdl/wide_display.h"

#include <cstdlib>

#include "cli/command_line.h"
#include "frontend/display/window_place.h"
#include "frontend/sdl/displays.h"
#include "pc/wide_display.h"

namespace sdl {
namespace {

// What the quiz check takes when there is no display to ask: a 16:9 projector's usual size.
constexpr pc::WideDisplay kUnknownDisplay{1920, 1080};

}  // namespace

void wide_display_follow(SDL_Window* window) {
    if (!cli::options().wide || window == nullptr) return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    pc::set_wide_display({w, h});
}

void wide_display_for_check() {
    if (!cli::options().wide) return;
    pc::WideDisplay size = kUnknownDisplay;
    // Without a desktop session there is nothing to ask (and SDL's drivers would say so on stderr).
    const bool session = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
                         std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (session && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (shows_a_display() && SDL_GetNumVideoDisplays() > 0) {
            const display::WindowPlan plan = display::plan_windows(display_areas(), pointer_display(), cli::options());
            if (plan.show.area.w > 0 && plan.show.area.h > 0) size = {plan.show.area.w, plan.show.area.h};
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    pc::set_wide_display(size);
}

}  // namespace sdl
