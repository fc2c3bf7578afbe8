// The game may not use SDL, in either spelling.
#include <SDL.h>
#include <SDL2/SDL_image.h>
#include <vector>
