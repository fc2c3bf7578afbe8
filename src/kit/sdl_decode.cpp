#include "kit/sdl_decode.h"

#include <SDL2/SDL_image.h>

#include <climits>
#include <cstring>

#include "sdl_util/surface.h"

namespace kit {
namespace {

SDL_Surface* load(SDL_RWops* source, PhotoFormat format) {
    switch (format) {
        case PhotoFormat::Png: return IMG_LoadPNG_RW(source);
        case PhotoFormat::Jpeg: return IMG_LoadJPG_RW(source);
        case PhotoFormat::Bmp: return IMG_LoadBMP_RW(source);
        case PhotoFormat::Webp: return IMG_LoadWEBP_RW(source);
        case PhotoFormat::None: break;
    }
    return nullptr;
}

// A channel with its alpha laid on black.
std::uint8_t on_black(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

// 24-bit surfaces (SDL's RGB24 or BGR24): one row of bytes at a time.
void copy_24(const SDL_Surface& s, TrueColourPicture& out) {
    const bool bgr = s.format->format == SDL_PIXELFORMAT_BGR24;
    const auto* pixels = static_cast<const std::uint8_t*>(s.pixels);
    std::uint8_t* to = out.rgb.data();
    for (int y = 0; y < s.h; ++y) {
        const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * s.pitch;
        if (!bgr) {
            std::memcpy(to, from, static_cast<std::size_t>(s.w) * 3);
            to += static_cast<std::size_t>(s.w) * 3;
            continue;
        }
        for (int x = 0; x < s.w; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

// 32-bit surfaces of 8-bit channels, with or without alpha, in any channel order.
void copy_32(const SDL_Surface& s, TrueColourPicture& out) {
    const SDL_PixelFormat& f = *s.format;
    const auto* pixels = static_cast<const std::uint8_t*>(s.pixels);
    std::uint8_t* to = out.rgb.data();
    for (int y = 0; y < s.h; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * s.pitch;
        for (int x = 0; x < s.w; ++x, to += 3) {
            std::uint32_t p = 0;
            std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            const std::uint32_t alpha = f.Amask != 0 ? (p & f.Amask) >> f.Ashift : 255;
            to[0] = on_black((p & f.Rmask) >> f.Rshift, alpha);
            to[1] = on_black((p & f.Gmask) >> f.Gshift, alpha);
            to[2] = on_black((p & f.Bmask) >> f.Bshift, alpha);
        }
    }
}

bool is_24(const SDL_Surface& s) {
    return s.format->format == SDL_PIXELFORMAT_RGB24 || s.format->format == SDL_PIXELFORMAT_BGR24;
}
bool is_32_of_bytes(const SDL_Surface& s) {
    const SDL_PixelFormat& f = *s.format;
    return f.BytesPerPixel == 4 && f.palette == nullptr && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0 &&
           (f.Amask == 0 || f.Aloss == 0);
}

}  // namespace

namespace {

// The decoded surface, in one of the layouts copy_24 and copy_32 read; null on failure.
sdl_util::SurfacePtr decode_surface(std::span<const std::uint8_t> bytes, PhotoFormat format, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "too large";
        return nullptr;
    }
    // SDL2_image's PNG reader does not notice the end of its data: on a file cut inside a chunk
    // it reads the same bytes again for ever. So a PNG goes to it only whole; and no file goes to
    // it that is too short for the size its header claims.
    const PhotoHeader header = read_photo_header(bytes);
    if (header.format != format || !photo_data_suffices(bytes, header)) {
        error = format == PhotoFormat::Png && !png_is_whole(bytes) ? "the file ends inside a chunk"
                                                                   : "too short for the size its header gives";
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    sdl_util::SurfacePtr surface(load(source, format));
    SDL_RWclose(source);
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!photo_size_ok(surface->w, surface->h)) {
        error = "the decoded picture is larger than its header said";
        return nullptr;
    }
    // Palettes, colour keys and channels of other widths go through SDL's own conversion first.
    if (SDL_HasColorKey(surface.get()) || (!is_24(*surface) && !is_32_of_bytes(*surface))) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!surface) {
            error = SDL_GetError();
            return nullptr;
        }
    }
    return surface;
}

void copy(const SDL_Surface& surface, TrueColourPicture& out) {
    out.width = surface.w;
    out.height = surface.h;
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
    if (is_24(surface))
        copy_24(surface, out);
    else
        copy_32(surface, out);
}

}  // namespace

bool sdl_decode_photo(std::span<const std::uint8_t> bytes, PhotoFormat format, TrueColourPicture& out,
                      std::string& error) {
    out = TrueColourPicture{};
    const sdl_util::SurfacePtr surface = decode_surface(bytes, format, error);
    if (!surface) return false;
    if (SDL_MUSTLOCK(surface.get()) && SDL_LockSurface(surface.get()) != 0) {
        error = SDL_GetError();
        return false;
    }
    copy(*surface, out);
    if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
    return true;
}

bool sdl_decode_photo_to(std::span<const std::uint8_t> bytes, PhotoFormat format, TrueColourUse use, void* context,
                         std::string& error) {
    const sdl_util::SurfacePtr surface = decode_surface(bytes, format, error);
    if (!surface) return false;
    if (SDL_MUSTLOCK(surface.get()) && SDL_LockSurface(surface.get()) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (surface->format->format == SDL_PIXELFORMAT_RGB24) {
        use(TrueColourView{static_cast<const std::uint8_t*>(surface->pixels), surface->w, surface->h,
                           static_cast<std::size_t>(surface->pitch)},
            context);
    } else {
        TrueColourPicture picture;
        copy(*surface, picture);
        use(TrueColourView{picture.rgb.data(), picture.width, picture.height,
                           static_cast<std::size_t>(picture.width) * 3},
            context);
    }
    if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
    return true;
}

bool sdl_reads(PhotoFormat format) {
    int flag = 0;
    switch (format) {
        case PhotoFormat::Png: flag = IMG_INIT_PNG; break;
        case PhotoFormat::Jpeg: flag = IMG_INIT_JPG; break;
        case PhotoFormat::Webp: flag = IMG_INIT_WEBP; break;
        case PhotoFormat::Bmp: return true;  // SDL reads BMP itself
        case PhotoFormat::None: return false;
    }
    return (IMG_Init(flag) & flag) != 0;
}

}  // namespace kit
