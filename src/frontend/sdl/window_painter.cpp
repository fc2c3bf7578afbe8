#include "frontend/sdl/window_painter.h"

#include <vector>

namespace sdl {
namespace {

// More changed rectangles than this in a frame are sent as one around them all.
constexpr int kMaxUpdateRects = 16;

// The window surface's channel layout, when the scaler can draw into it directly.
bool direct_layout(const SDL_PixelFormat& format, display::PixelLayout& layout) {
    if (format.BytesPerPixel != 4 || format.Rloss != 0 || format.Gloss != 0 || format.Bloss != 0) return false;
    layout.r_shift = format.Rshift;
    layout.g_shift = format.Gshift;
    layout.b_shift = format.Bshift;
    layout.fill_bits = format.Amask;
    return true;
}

// The surface the scaler draws into: the window surface itself, or the staging surface of its
// size. Null when there is none.
SDL_Surface* drawing_surface(WindowPainter& painter, SDL_Surface* window_surface, display::PixelLayout& layout) {
    if (direct_layout(*window_surface->format, layout)) {
        painter.staging.reset();
        return window_surface;
    }
    if (!painter.staging || painter.staging->w != window_surface->w || painter.staging->h != window_surface->h)
        painter.staging.reset(
            SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32, SDL_PIXELFORMAT_XRGB8888));
    if (!painter.staging) return nullptr;
    direct_layout(*painter.staging->format, layout);
    return painter.staging.get();
}

// The margin around fit as update rectangles of a target of w x h pixels.
void add_margin(std::vector<SDL_Rect>& updates, const display::FitRect& fit, int w, int h) {
    const SDL_Rect margin[] = {{0, 0, w, fit.y},
                               {0, fit.y + fit.h, w, h - fit.y - fit.h},
                               {0, fit.y, fit.x, fit.h},
                               {fit.x + fit.w, fit.y, w - fit.x - fit.w, fit.h}};
    for (const SDL_Rect& r : margin)
        if (r.w > 0 && r.h > 0) updates.push_back(r);
}

bool overlaps(const display::FitRect& a, const pc::PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const display::FitRect& outer, const display::FitRect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

// Fills a border step held back into the surface: before the surface is read, or drawn on where
// the border lies, it holds what an immediate fill would have left.
void fill_pending_border(WindowPainter& painter, const display::PixelTarget& target) {
    if (!painter.border_pending) return;
    display::fill_border(target, painter.border_inside, painter.border_pixel);
    painter.border_pending = false;
}

// What changed since the frame before: the margin when its colour did, and the scaler's changes.
// A new border colour (active given) fills everything outside the active area's output rectangle,
// where every pixel shows the border, and the changes in the border are not drawn again. That
// fill is only noted (border_pending): the present sends it as fills, and the surface's memory
// takes it when something needs it. Returns how many of the first update rectangles are all of
// the margin's pixel.
int draw_changes(WindowPainter& painter, const display::PixelTarget& target, const display::FitRect& fit,
                 std::uint32_t margin, const pc::PixelRect* active, std::vector<SDL_Rect>& updates) {
    bool border_filled = false;
    if (margin != painter.margin) {
        display::FitRect inside = fit;
        if (active != nullptr) {
            const display::FitRect shown = display::scaler_output_rect(
                painter.scaler, {active->x, active->y, active->w, active->h}, target.width, target.height);
            border_filled = shown.w > 0;
            if (border_filled) inside = shown;
        }
        // A step over another held back covers it only where its inside is the same.
        if (painter.border_inside != inside) fill_pending_border(painter, target);
        painter.border_pending = true;
        painter.border_inside = inside;
        painter.border_pixel = margin;
        // Without an active area the margin is the host's to draw on (a code beside the view).
        if (active == nullptr) fill_pending_border(painter, target);
        add_margin(updates, inside, target.width, target.height);
    }
    const auto fills = static_cast<int>(updates.size());
    for (const display::FitRect& change : painter.scaler.changes) {
        if (border_filled && !overlaps(change, *active)) continue;
        if (painter.border_pending &&
            !contains(painter.border_inside,
                      display::scaler_output_rect(painter.scaler, change, target.width, target.height)))
            fill_pending_border(painter, target);
        const display::FitRect drawn = display::scaler_draw(painter.scaler, change, target);
        if (drawn.w > 0) updates.push_back({drawn.x, drawn.y, drawn.w, drawn.h});
    }
    return fills;
}

// A frame's changed rectangles to the display: a small one without waiting for the X server
// (x11_present.h), anything else through SDL, which reads the surface: a border held back is
// filled first.
void present_rects(WindowPainter& painter, SDL_Window* window, SDL_Surface* window_surface,
                   const display::PixelTarget& target, const std::vector<SDL_Rect>& updates, int fills,
                   std::uint32_t fill_pixel) {
    if (updates.empty()) return;
    const auto count = static_cast<int>(updates.size());
    painter.sent_directly =
        x11_present_rects(painter.x11, window, window_surface, updates.data(), count, fills, fill_pixel);
    if (painter.sent_directly) return;
    fill_pending_border(painter, target);
    SDL_UpdateWindowSurfaceRects(window, updates.data(), count);
}

}  // namespace

bool paint_window(WindowPainter& painter, SDL_Window* window, const pc::RgbaImage& image,
                  const std::vector<pc::PixelRect>* changes, FitFunction fit_of, bool full,
                  const pc::PixelRect* active) {
    SDL_Surface* window_surface = SDL_GetWindowSurface(window);
    if (window_surface == nullptr) {
        display::scaler_forget(painter.scaler);  // the changes of this frame are not drawn
        return false;
    }
    full = full || window_surface->w != painter.surface_w || window_surface->h != painter.surface_h ||
           window_surface->format->format != painter.surface_format;
    painter.surface_w = 0;  // until this frame is drawn: a frame that fails leaves the next one full
    display::PixelLayout layout;
    SDL_Surface* surface = drawing_surface(painter, window_surface, layout);
    if (surface == nullptr) {
        display::scaler_forget(painter.scaler);
        return false;
    }
    painter.layout = layout;
    const display::FitRect fit = fit_of(surface->w, surface->h);
    full = full || fit != painter.fit;
    painter.fit = fit;
    const bool has_image =
        changes != nullptr
            ? display::scaler_take_changes(painter.scaler, image, *changes, layout, fit, kMaxUpdateRects, active)
            : display::scaler_take_frame(painter.scaler, image, layout, fit, kMaxUpdateRects);

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const display::PixelTarget target{static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w,
                                      surface->h};
    std::uint32_t margin = display::pack_pixel(layout, 0, 0, 0);
    if (has_image && active != nullptr) margin = display::scaler_pixel(painter.scaler, 0, 0);
    std::vector<SDL_Rect> updates;
    int fills = 0;  // the first update rectangles that are all of the margin's pixel
    if (full || !has_image) {
        painter.border_pending = false;  // every pixel is written again
        display::fill_border(target, has_image ? fit : display::FitRect{}, margin);
        if (has_image) display::scaler_draw(painter.scaler, display::scaler_whole_image(painter.scaler), target);
        updates.push_back({0, 0, surface->w, surface->h});
    } else {
        fills = draw_changes(painter, target, fit, margin, active, updates);
    }
    // Only the window surface itself may hold a border back: a staging surface is read now.
    if (surface != window_surface || SDL_MUSTLOCK(surface)) fill_pending_border(painter, target);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

    if (surface != window_surface) {
        for (SDL_Rect& rect : updates) {
            SDL_Rect to = rect;
            SDL_BlitSurface(surface, &rect, window_surface, &to);
        }
        fills = 0;  // the margin's pixel is the staging surface's, not the window's
    }
    painter.sent_directly = false;
    if (full)
        SDL_UpdateWindowSurface(window);
    else
        present_rects(painter, window, window_surface, target, updates, fills, margin);
    painter.surface_w = window_surface->w;
    painter.surface_h = window_surface->h;
    painter.surface_format = window_surface->format->format;
    painter.margin = margin;
    return has_image;
}

void painter_reset(WindowPainter& painter) {
    x11_present_reset(painter.x11);
    painter.border_pending = false;
    painter.staging.reset();
    painter.scaler = display::FrameScaler{};
    painter.surface_w = painter.surface_h = 0;
    painter.surface_format = SDL_PIXELFORMAT_UNKNOWN;
    painter.fit = {};
    painter.layout = {};
}

}  // namespace sdl
