// Where the virtual display goes in the window, and when it needs drawing again. Pure functions.
#pragma once

#include <cstdint>

namespace display {

struct FitRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const FitRect&) const = default;
};

// The largest 4:3 rectangle centred in an output of output_w x output_h pixels.
FitRect fit_4_3(int output_w, int output_h);

// The largest rectangle of image_w x image_h's own aspect centred in the output (its pixels
// square): how a wide mode's frame (--wide) is shown, where every other mode's is 4:3 (fit_4_3).
// Empty for an empty output or image.
FitRect fit_own_aspect(int output_w, int output_h, int image_w, int image_h);

// image_w x image_h at the largest whole number of output pixels an image pixel that fits,
// centred; where even one does not fit, the largest 4:3 rectangle (fit_4_3).
FitRect fit_whole_scale(int output_w, int output_h, int image_w, int image_h);

// A text view of image_w x image_h that should be read from afar (the host view): at the largest
// whole scale from 2 up, sharp; where 2 does not fit, the largest rectangle of its aspect, centred
// (nearest neighbour, some font pixels a screen pixel wider than others), so a 1366 x 768 screen
// shows a 640 x 480 view at 1024 x 768 rather than at 1x in its middle.
FitRect fit_readable(int output_w, int output_h, int image_w, int image_h);

// fit_readable, with room_w pixels right of the view kept for a picture: the centred fit where its
// margin holds them, else the fit of the output less room_w, centred there; the centred fit where
// that would draw the view smaller than its own size.
FitRect fit_readable_beside(int output_w, int output_h, int image_w, int image_h, int room_w);

// A square picture of modules x modules (a QR code with its quiet zone) in the margin right of
// fit, vertically centred, at the largest whole number of pixels a module up to max_module_px
// that leaves gap_px on either side of it; empty (w 0) when not even min_module_px fits.
struct SidePicture {
    FitRect rect;
    int module_px = 0;
};
SidePicture side_picture(int output_w, int output_h, const FitRect& fit, int modules, int min_module_px,
                         int max_module_px, int gap_px);

// Whether image_w x image_h fills rect at a whole number of output pixels per image pixel on
// both axes (then it is drawn sharp, pixel for pixel).
bool is_integer_scale(const FitRect& rect, int image_w, int image_h);

// Whether a text screen of columns x rows cells at text (two bytes a cell: character, attribute)
// has a blinking cell (attribute bit 7).
bool text_blinks(const std::uint8_t* text, int columns, int rows);

// The blink phase at time_ms: true while blinking characters are shown.
inline constexpr int kBlinkHalfPeriodMs = 267;
bool blink_phase_on(std::uint32_t time_ms);

}  // namespace display
