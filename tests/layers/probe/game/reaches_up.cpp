// The game may not reach into a frontend.
#include "frontend/sdl/window.h"
