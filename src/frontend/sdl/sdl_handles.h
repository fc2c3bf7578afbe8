// Owners of SDL handles: each handle is released by its own SDL call when its owner lets it go, so
// no error path leaks one.
#pragma once

#include <SDL.h>

#include <memory>

#include "sdl_util/surface.h"

namespace sdl {

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using SurfacePtr = sdl_util::SurfacePtr;

}  // namespace sdl
