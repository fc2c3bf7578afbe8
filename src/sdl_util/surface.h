// Owner of an SDL surface, for the code that uses SDL (the kit's picture decoder and the two
// frontends): the surface is freed when its owner lets it go, so no error path leaks one.
// Header-only; the program's other modules never include it.
#pragma once

#include <SDL.h>

#include <memory>

namespace sdl_util {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Owns the surface it holds (null for none).
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace sdl_util
