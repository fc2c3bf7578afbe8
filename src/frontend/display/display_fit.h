// Where the virtual display goes in the window, and when it needs drawing again. Pure functions.
#pragma once

#include <cstdint>

namespace display {

struct FitRect {
    int x = 0, y = 0, w = 0, h = 0;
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
