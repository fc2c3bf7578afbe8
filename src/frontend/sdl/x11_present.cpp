#include "frontend/sdl/x11_present.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sdl {
namespace {

Display* display_of(const X11Present& present) { return static_cast<Display*>(present.display); }
GC gc_of(const X11Present& present) { return static_cast<GC>(present.gc); }

// The window's display, drawable and a GC of our own, once per window; the window surface's
// pixels must be the visual's as they are (32 bits, the same channel masks). False when the
// window is not for this path.
bool set_up(X11Present& present, SDL_Window* window, const SDL_Surface& surface) {
    if (present.window == window) return !present.unusable;
    x11_present_reset(present);
    present.window = window;
    present.unusable = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (display == nullptr || XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return false;
    const Visual* visual = attributes.visual;
    const SDL_PixelFormat& format = *surface.format;
    if (visual == nullptr || format.BitsPerPixel != 32 || format.Rmask != visual->red_mask ||
        format.Gmask != visual->green_mask || format.Bmask != visual->blue_mask)
        return false;
    XGCValues values{};
    values.graphics_exposures = False;  // a put or fill asks for no events back
    GC gc = XCreateGC(display, info.info.x11.window, GCGraphicsExposures, &values);
    if (gc == nullptr) return false;
    present.display = display;
    present.drawable = info.info.x11.window;
    present.gc = gc;
    present.visual = attributes.visual;
    present.depth = attributes.depth;
    present.pixel_mask = static_cast<std::uint32_t>(visual->red_mask | visual->green_mask | visual->blue_mask);
    present.unusable = false;
    return true;
}

bool inside(const SDL_Rect& r, const SDL_Surface& surface) {
    return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= surface.w && r.y + r.h <= surface.h;
}

}  // namespace

bool x11_present_rects(X11Present& present, SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count,
                       int fills, std::uint32_t fill_pixel) {
    if (window == nullptr || surface == nullptr || count <= 0 || SDL_MUSTLOCK(surface)) return false;
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        if (!inside(rects[i], *surface)) return false;
        if (i >= fills)
            bytes += std::size_t{4} * static_cast<std::size_t>(rects[i].w) * static_cast<std::size_t>(rects[i].h);
    }
    if (bytes > kX11CoreBytes || !set_up(present, window, *surface)) return false;
    Display* display = display_of(present);
    XImage* image = nullptr;
    if (count > fills) {
        // An image header over the surface's own pixels; XPutImage copies them into the request.
        image = XCreateImage(display, static_cast<Visual*>(present.visual), static_cast<unsigned>(present.depth),
                             ZPixmap, 0, static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                             static_cast<unsigned>(surface->h), 32, surface->pitch);
        if (image == nullptr) return false;
        if (image->bits_per_pixel != 32) {
            image->data = nullptr;
            XDestroyImage(image);
            return false;
        }
        image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    }
    const GC gc = gc_of(present);
    const auto drawable = static_cast<Drawable>(present.drawable);
    if (fills > 0) XSetForeground(display, gc, fill_pixel & present.pixel_mask);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (i < fills)
            XFillRectangle(display, drawable, gc, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
        else
            XPutImage(display, drawable, gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                      static_cast<unsigned>(r.h));
    }
    if (image != nullptr) {
        image->data = nullptr;  // the surface's pixels stay the surface's
        XDestroyImage(image);
    }
    XFlush(display);
    return true;
}

void x11_present_reset(X11Present& present) {
    if (present.gc != nullptr) XFreeGC(display_of(present), gc_of(present));
    present = X11Present{};
}

}  // namespace sdl
