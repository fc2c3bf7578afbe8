// The floor of a playing animation: a minimal SDL program presenting an animated GIF's frames
// (decoded once, ahead, and scaled once to the window) at their own delays, in a full-screen
// window, blocked in SDL's event wait between frames. Usage: floor_animation FILE.GIF
#include <SDL.h>
#include <SDL_image.h>

#include <vector>

int main(int argc, char** argv) {
    // X11's own framebuffer, as the program presents through.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (argc != 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    IMG_Animation* animation = IMG_LoadAnimation(argv[1]);
    if (animation == nullptr || animation->count < 1) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 1024, 768, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) return 1;
    std::vector<SDL_Surface*> frames;
    for (int i = 0; i < animation->count; ++i) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, surface->format->format);
        SDL_Surface* source = SDL_ConvertSurface(animation->frames[i], surface->format, 0);
        SDL_BlitScaled(source, nullptr, frame, nullptr);
        SDL_FreeSurface(source);
        frames.push_back(frame);
    }
    Uint64 due_ms = SDL_GetTicks64();
    for (int i = 0;; i = (i + 1) % animation->count) {
        SDL_BlitSurface(frames[static_cast<std::size_t>(i)], nullptr, SDL_GetWindowSurface(window), nullptr);
        SDL_UpdateWindowSurface(window);
        due_ms += static_cast<Uint64>(animation->delays[i] > 0 ? animation->delays[i] : 100);
        for (Uint64 now = SDL_GetTicks64(); now < due_ms; now = SDL_GetTicks64()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(due_ms - now)) != 0 && event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
    }
}
