// Owners of SDL handles: each handle is released by its own SDL call when its owner lets it go, so
// no error path leaks one.
#pragma once

#include <SDL.h>

#include <memory>

namespace sdl {

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct JoystickDeleter {
    void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using JoystickPtr = std::unique_ptr<SDL_Joystick, JoystickDeleter>;

}  // namespace sdl
