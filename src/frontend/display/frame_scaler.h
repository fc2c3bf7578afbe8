// Scaling the rendered display into a 32-bit pixel buffer (the window surface), nearest
// neighbour, with the border colour around the picture; and finding where a frame differs from
// the one before, so a blink redraws only what blinked. Pure functions on buffers the caller owns.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/display/display_fit.h"
#include "pc/render.h"

namespace display {

// Where the colour channels go in a 32-bit pixel; fill_bits are set in every pixel (alpha). The
// renderer's packing, so that a frame rendered in the target's layout is drawn without conversion.
using PixelLayout = pc::PixelPacking;

std::uint32_t pack_pixel(const PixelLayout& layout, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// 32-bit pixels, width x height, rows pitch_bytes apart.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch_bytes = 0;
    int width = 0, height = 0;
};

// The frame as taken (its image's bytes) and in the target's layout, what changed since the frame
// before, and which image column each output column of the fit rectangle shows. Reused from frame
// to frame.
struct FrameScaler {
    int image_w = 0, image_h = 0;
    FitRect fit;
    PixelLayout layout;
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint32_t> pixels;
    std::vector<int> source_x;
    // The image rectangles where the frame differs from the one before: runs of changed rows,
    // each spanning the changed columns of its rows (or the rectangles the caller gave); one
    // rectangle around them all when there would be more than max_rects; the whole image when
    // there was no frame of this size and layout before.
    std::vector<FitRect> changes;
    // Whether rgba holds the frame taken (frames taken by their changes keep no copy).
    bool rgba_kept = false;
    // The taken frame's pixels in the layout: pixels, or the image's own when it came in the
    // layout already (scaler_take_changes; then only while that image stays as it was taken).
    const std::uint32_t* shown = nullptr;
};

// Takes in a new frame (width * height pixels in image.packing) to be shown in fit, converting
// only the rows that changed. False (and nothing to draw) when the image is empty or short.
bool scaler_take_frame(FrameScaler& scaler, const pc::RgbaImage& image, const PixelLayout& layout, const FitRect& fit,
                       int max_rects);

// Takes in a new frame that differs from the frame taken before only inside changes (image
// rectangles), converting only those: no compare. An image already in layout (image.packing) is
// not copied: it is drawn from where it is, and must stay as it is until drawn. A frame that cannot follow the one
// before (none taken, another size or layout) is taken whole. The changes become scaler.changes (one rectangle around
// them all when more than max_rects). The changes wholly outside one_colour_outside, when given, are of the image's
// top-left colour (a border): filled, not converted. False as scaler_take_frame.
bool scaler_take_changes(FrameScaler& scaler, const pc::RgbaImage& image, const std::vector<pc::PixelRect>& changes,
                         const PixelLayout& layout, const FitRect& fit, int max_rects,
                         const pc::PixelRect* one_colour_outside = nullptr);

// Forgets the frame taken: the next is taken whole (it was not drawn).
void scaler_forget(FrameScaler& scaler);

// The output rectangle of the pixels that show the image rectangle source, clipped to target_w x
// target_h (empty when none do).
FitRect scaler_output_rect(const FrameScaler& scaler, const FitRect& source, int target_w, int target_h);

// Draws the output pixels that show the image rectangle source (image pixels) into target and
// returns them as an output rectangle (empty when nothing is drawn). Rows repeated by the
// scale are copied whole.
FitRect scaler_draw(const FrameScaler& scaler, const FitRect& source, const PixelTarget& target);

// The taken frame's pixel at (x, y) of the image, in the layout.
std::uint32_t scaler_pixel(const FrameScaler& scaler, int x, int y);

// The image rectangle of the whole frame.
FitRect scaler_whole_image(const FrameScaler& scaler);

// Fills target outside rect with pixel.
void fill_border(const PixelTarget& target, const FitRect& rect, std::uint32_t pixel);

}  // namespace display
