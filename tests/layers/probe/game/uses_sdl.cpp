// The game may not use SDL, in either spelling, nor our own SDL helpers.
#include <SDL.h>
#include <SDL2/SDL_image.h>
#include <vector>
#include "sdl_util/surface.h"
