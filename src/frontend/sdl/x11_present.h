// A present that does not wait for the X server. SDL's X11 window surface goes out by a
// shared-memory put followed by a round trip (the server must be done reading the memory before
// it may be written again): two wake-ups of the main line for every frame. A frame that changed
// little (a cursor cell, a few cells of text, a border of one colour) goes here instead as core
// requests (XPutImage copies the pixels into the request; a fill sends only its colour), flushed
// and not waited for: one wake-up. Large frames, and every window not on X11, keep SDL's path.
// Main line only (the X calls go over SDL's own display connection).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace sdl {

// A window's own X resources, made at its first small present. Opaque here: Xlib's headers
// define names (None, Status, Bool) that stay out of the rest of the frontend.
struct X11Present {
    SDL_Window* window = nullptr;  // what display, drawable and gc belong to
    void* display = nullptr;
    unsigned long drawable = 0;
    void* gc = nullptr;
    void* visual = nullptr;
    int depth = 0;
    std::uint32_t pixel_mask = 0;  // the visual's channel bits
    bool unusable = false;         // not X11, or a visual the window surface does not match
};

// Up to this many bytes of pixels in a frame go as core requests: above it SDL's shared-memory
// put with its round trip costs the main line less than copying the pixels into the socket.
inline constexpr std::size_t kX11CoreBytes = std::size_t{64} * 1024;

// Sends count rectangles of the window's surface to the X server: the first fills of them known
// to be all of fill_pixel (a pixel of the surface's format), the rest as the surface's pixels.
// False, having sent nothing, when they are not for this path (too many bytes, not X11, anything
// failed): the caller presents them through SDL.
bool x11_present_rects(X11Present& present, SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count,
                       int fills, std::uint32_t fill_pixel);

// Frees the window's X resources (before the window goes, or when it is another).
void x11_present_reset(X11Present& present);

}  // namespace sdl
