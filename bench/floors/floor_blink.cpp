// The floor of a blinking screen: a minimal SDL program with a full-screen window in which one
// cell (a text cursor's, 16 x 32 pixels) changes every half blink period, sent to the X server as
// one XPutImage and an XFlush without a round trip, blocked in SDL's event wait between. With
// --border MS the border around a 4:3 picture also changes colour every MS milliseconds, sent as
// four fills (registration's rhythm). Usage: floor_blink [--border MS]
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr Uint64 kBlinkHalfPeriodMs = 267;  // the show's cursor blink
constexpr int kCellW = 16, kCellH = 32;

void fill(SDL_Surface* surface, int x, int y, int w, int h, Uint32 pixel) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface, &r, pixel);
}

}  // namespace

int main(int argc, char** argv) {
    // X11's own framebuffer, as the program presents through.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint64 border_ms = 0;
    if (argc == 3 && std::strcmp(argv[1], "--border") == 0) border_ms = std::strtoull(argv[2], nullptr, 10);
    if ((argc != 1 && border_ms == 0) || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 1024, 768, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (surface == nullptr || surface->format->BitsPerPixel != 32 || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return 1;
    const Uint32 blue = SDL_MapRGB(surface->format, 0, 0, 170), grey = SDL_MapRGB(surface->format, 170, 170, 170);
    const Uint32 borders[2] = {SDL_MapRGB(surface->format, 170, 0, 0), SDL_MapRGB(surface->format, 0, 170, 0)};
    SDL_FillRect(surface, nullptr, blue);
    SDL_UpdateWindowSurface(window);

    Display* display = info.info.x11.display;
    const Window drawable = info.info.x11.window;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, drawable, &attributes) == 0) return 1;
    XGCValues values{};
    values.graphics_exposures = False;
    GC gc = XCreateGC(display, drawable, GCGraphicsExposures, &values);
    XImage* image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                 static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                                 static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (gc == nullptr || image == nullptr) return 1;
    image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;

    // The picture at 4:3 in the middle; the cursor's cell inside it.
    const int picture_h = std::min(surface->h, surface->w * 3 / 4), picture_w = picture_h * 4 / 3;
    const int px = (surface->w - picture_w) / 2 + 8, py = (surface->h - picture_h) / 2 + 8;
    const int cx = surface->w / 2, cy = surface->h / 2;
    bool cursor_on = false;
    int border = 0;
    const Uint64 start = SDL_GetTicks64();
    Uint64 blink_due = start, border_due = border_ms > 0 ? start : UINT64_MAX;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= blink_due) {
            cursor_on = !cursor_on;
            fill(surface, cx, cy, kCellW, kCellH, cursor_on ? grey : blue);
            XPutImage(display, drawable, gc, image, cx, cy, cx, cy, kCellW, kCellH);
            blink_due += kBlinkHalfPeriodMs;
        }
        if (now >= border_due) {
            border = 1 - border;
            XSetForeground(display, gc, borders[border]);
            const XRectangle strips[4] = {
                {0, 0, static_cast<unsigned short>(surface->w), static_cast<unsigned short>(py)},
                {0, static_cast<short>(surface->h - py), static_cast<unsigned short>(surface->w),
                 static_cast<unsigned short>(py)},
                {0, static_cast<short>(py), static_cast<unsigned short>(px),
                 static_cast<unsigned short>(surface->h - 2 * py)},
                {static_cast<short>(surface->w - px), static_cast<short>(py), static_cast<unsigned short>(px),
                 static_cast<unsigned short>(surface->h - 2 * py)}};
            for (const XRectangle& s : strips)
                if (s.width > 0 && s.height > 0) XFillRectangle(display, drawable, gc, s.x, s.y, s.width, s.height);
            border_due += border_ms;
        }
        XFlush(display);
        const Uint64 due = std::min(blink_due, border_due);
        for (Uint64 t = SDL_GetTicks64(); t < due; t = SDL_GetTicks64()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(due - t)) != 0 && event.type == SDL_QUIT) {
                image->data = nullptr;
                XDestroyImage(image);
                XFreeGC(display, gc);
                SDL_Quit();
                return 0;
            }
        }
    }
}
