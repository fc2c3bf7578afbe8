#include "kit/sdl_decode.h"

#include <SDL2/SDL_image.h>

#include <cstring>

#include "sdl_util/surface.h"

namespace kit {

bool sdl_decode_pcx(std::span<const std::uint8_t> bytes, Picture& out) {
    if (bytes.size() > static_cast<std::size_t>(kMaxPictureFileBytes)) return false;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return false;
    sdl_util::SurfacePtr surface(IMG_LoadPCX_RW(source));
    SDL_RWclose(source);
    if (!surface || surface->format->BitsPerPixel != 8 || surface->format->palette == nullptr) return false;
    if (!picture_size_ok(surface->w, surface->h)) return false;

    out.width = surface->w;
    out.height = surface->h;
    const auto width = static_cast<std::size_t>(surface->w);
    out.indices.resize(width * static_cast<std::size_t>(surface->h));
    if (SDL_LockSurface(surface.get()) != 0) return false;
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int row = 0; row < surface->h; ++row)
        std::memcpy(out.indices.data() + static_cast<std::size_t>(row) * width,
                    pixels + static_cast<std::ptrdiff_t>(row) * surface->pitch, width);
    SDL_UnlockSurface(surface.get());

    const SDL_Palette* palette = surface->format->palette;
    out.palette_size = palette->ncolors < 256 ? palette->ncolors : 256;
    for (int i = 0; i < out.palette_size; ++i) {
        const SDL_Color& c = palette->colors[i];
        out.palette[static_cast<std::size_t>(i)] = pc::Rgb{c.r, c.g, c.b};
    }
    return true;
}

}  // namespace kit
