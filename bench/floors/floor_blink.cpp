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

// The full-screen window and what a core put into it needs.
struct BlinkScreen {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    Display* display = nullptr;
    Window drawable = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    int px = 0, py = 0;  // the border's width and height around the 4:3 picture
    int cx = 0, cy = 0;  // the cursor's cell
};

bool open_screen(BlinkScreen& screen) {
    screen.window = SDL_CreateWindow("floor", 0, 0, 1024, 768, SDL_WINDOW_FULLSCREEN_DESKTOP);
    screen.surface = screen.window != nullptr ? SDL_GetWindowSurface(screen.window) : nullptr;
    SDL_Surface* surface = screen.surface;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (surface == nullptr || surface->format->BitsPerPixel != 32 ||
        SDL_GetWindowWMInfo(screen.window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 170));
    SDL_UpdateWindowSurface(screen.window);
    screen.display = info.info.x11.display;
    screen.drawable = info.info.x11.window;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(screen.display, screen.drawable, &attributes) == 0) return false;
    XGCValues values{};
    values.graphics_exposures = False;
    screen.gc = XCreateGC(screen.display, screen.drawable, GCGraphicsExposures, &values);
    screen.image = XCreateImage(screen.display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                                static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (screen.gc == nullptr || screen.image == nullptr) return false;
    screen.image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    const int picture_h = std::min(surface->h, surface->w * 3 / 4), picture_w = picture_h * 4 / 3;
    screen.px = (surface->w - picture_w) / 2 + 8;
    screen.py = (surface->h - picture_h) / 2 + 8;
    screen.cx = surface->w / 2;
    screen.cy = surface->h / 2;
    return true;
}

void close_screen(BlinkScreen& screen) {
    screen.image->data = nullptr;  // the surface's pixels stay the surface's
    XDestroyImage(screen.image);
    XFreeGC(screen.display, screen.gc);
}

void show_cursor(const BlinkScreen& screen, bool on) {
    const SDL_PixelFormat* format = screen.surface->format;
    fill(screen.surface, screen.cx, screen.cy, kCellW, kCellH,
         on ? SDL_MapRGB(format, 170, 170, 170) : SDL_MapRGB(format, 0, 0, 170));
    XPutImage(screen.display, screen.drawable, screen.gc, screen.image, screen.cx, screen.cy, screen.cx, screen.cy,
              kCellW, kCellH);
}

void show_border(const BlinkScreen& screen, bool red) {
    const SDL_PixelFormat* format = screen.surface->format;
    XSetForeground(screen.display, screen.gc, red ? SDL_MapRGB(format, 170, 0, 0) : SDL_MapRGB(format, 0, 170, 0));
    const auto w = static_cast<unsigned short>(screen.surface->w), h = static_cast<unsigned short>(screen.surface->h);
    const auto px = static_cast<unsigned short>(screen.px), py = static_cast<unsigned short>(screen.py);
    const XRectangle strips[4] = {
        {0, 0, w, py},
        {0, static_cast<short>(h - py), w, py},
        {0, static_cast<short>(py), px, static_cast<unsigned short>(h - 2 * py)},
        {static_cast<short>(w - px), static_cast<short>(py), px, static_cast<unsigned short>(h - 2 * py)}};
    for (const XRectangle& s : strips)
        if (s.width > 0 && s.height > 0)
            XFillRectangle(screen.display, screen.drawable, screen.gc, s.x, s.y, s.width, s.height);
}

// Blocks in SDL's event wait until due; false when the program is asked to quit.
bool wait_until(Uint64 due) {
    for (Uint64 t = SDL_GetTicks64(); t < due; t = SDL_GetTicks64()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(due - t)) != 0 && event.type == SDL_QUIT) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // X11's own framebuffer, as the program presents through.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint64 border_ms = 0;
    if (argc == 3 && std::strcmp(argv[1], "--border") == 0) border_ms = std::strtoull(argv[2], nullptr, 10);
    if ((argc != 1 && border_ms == 0) || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    BlinkScreen screen;
    if (!open_screen(screen)) return 1;
    bool cursor_on = false, red = false;
    const Uint64 start = SDL_GetTicks64();
    Uint64 blink_due = start, border_due = border_ms > 0 ? start : UINT64_MAX;
    do {
        const Uint64 now = SDL_GetTicks64();
        if (now >= blink_due) {
            cursor_on = !cursor_on;
            show_cursor(screen, cursor_on);
            blink_due += kBlinkHalfPeriodMs;
        }
        if (now >= border_due) {
            red = !red;
            show_border(screen, red);
            border_due += border_ms;
        }
        XFlush(screen.display);
    } while (wait_until(std::min(blink_due, border_due)));
    close_screen(screen);
    SDL_Quit();
    return 0;
}
