// Drawing a picture into a window's own surface, scaled by hand (display/frame_scaler.h): a
// renderer on a desktop without a GPU spends milliseconds of CPU on every present, and a blink or a
// typed digit changes only a cell or two. Each window keeps one painter. Main line only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "frontend/display/display_fit.h"
#include "frontend/display/frame_scaler.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/x11_present.h"
#include "pc/render.h"

namespace sdl {

struct WindowPainter {
    display::FrameScaler scaler;
    // Where the scaler draws when the window surface is not 32 bits with 8-bit channels: blitted
    // (converted) onto the window surface afterwards.
    SurfacePtr staging;
    // The window surface size and format drawn last: any other needs a full frame.
    int surface_w = 0, surface_h = 0;
    Uint32 surface_format = SDL_PIXELFORMAT_UNKNOWN;
    // The margin's pixel and the picture's place drawn last: another needs a full frame.
    std::uint32_t margin = 0;
    display::FitRect fit;
    // The layout of the pixels drawn last: a frame rendered in it is drawn without conversion.
    display::PixelLayout layout;
    // A border step sent to X as fills and not yet filled into the surface: everything outside
    // inside is of pixel. Filled before anything reads the surface or draws where it lies.
    bool border_pending = false;
    display::FitRect border_inside;
    std::uint32_t border_pixel = 0;
    // The window's own resources for small presents on X11, and whether the last frame went
    // that way (for the trace).
    X11Present x11;
    bool sent_directly = false;
};

// Where in an output of w x h pixels the picture goes.
using FitFunction = display::FitRect (*)(int output_w, int output_h);

// Draws image into the window at fit's rectangle: all of it, and the margin around it, when full
// (or when the surface changed since the last frame), else only what changed since the frame
// before: the image rectangles changes lists, when given (image differs from the frame before only
// there), else what a compare with the frame before finds. active, when given, is the image's
// rectangle inside a border of one colour, its top-left pixel: the margin takes that colour (else
// black), and a new border colour is one fill of the window outside the active area, margin and
// border together, sent as those rectangles alone. False when nothing could be drawn (no surface,
// an empty image).
bool paint_window(WindowPainter& painter, SDL_Window* window, const pc::RgbaImage& image,
                  const std::vector<pc::PixelRect>* changes, FitFunction fit, bool full, const pc::PixelRect* active);

// Forgets everything drawn, and frees the window's X resources (before the window goes).
void painter_reset(WindowPainter& painter);

}  // namespace sdl
