// Putting true-colour pictures on the direct-colour screen: the whole picture, its aspect kept,
// centred on black. A picture that fits is enlarged by the largest whole factor that still fits,
// each pixel a square block (pixel art stays sharp; factor 1 shows it as it is); a larger one is
// reduced smoothly to fit, each screen pixel the average of the picture area it covers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/picture.h"

namespace kit {

// Where a picture of picture_w x picture_h lands on a screen of screen_w x screen_h: the
// rectangle, and the whole factor it is enlarged by (0 when it is reduced).
struct TrueColourFit {
    int x = 0, y = 0, width = 0, height = 0;
    int factor = 0;
};
TrueColourFit fit_true_colour(int picture_w, int picture_h, int screen_w, int screen_h);

// A picture's pixels where they lie, a decoder's own output: red, green and blue, 3 bytes a pixel,
// each row pitch bytes after the one above it.
struct TrueColourView {
    const std::uint8_t* rgb = nullptr;
    int width = 0, height = 0;
    std::size_t pitch = 0;
};

// A picture a decoder reduced as it decoded it (a JPEG at a half: step 2): each pixel stands for
// step x step of the picture's own width x height pixels, its last column and row for what is left
// where those sides are no multiple of the step.
struct ScaledView {
    TrueColourView pixels;
    int step = 1;
    int width = 0, height = 0;  // the picture's own size
};

// A picture as a decoder's planes of one channel each: a JPEG's Y, Cb and Cr, or Y alone for a
// grey one. Each plane pixel stands for step_x x step_y picture pixels (a JPEG reduced at a half:
// 2 x 2), its last ones reaching past the picture's edge where its sides are no multiple of that;
// each row of a plane is pitch bytes long, its first width bytes its pixels.
struct PlaneView {
    int width = 0, height = 0;
    std::size_t pitch = 0;
    int step_x = 1, step_y = 1;
};
struct PlanesView {
    PlaneView plane[3];
    int count = 0;              // 3, or 1 for grey
    int width = 0, height = 0;  // the picture's size
};

// The most rows of a plane in one band.
constexpr int kMaxBandRows = 16;

// A picture's planes as a decoder gives them, a band of rows of every plane at a time from the
// top: read writes the next band_rows[p] rows of plane p to rows[p][0], rows[p][1], ... (each
// pitch bytes), and returns false when the decoder fails.
struct PlaneBands {
    PlanesView shape;
    int band_rows[3] = {};
    bool (*read)(void* decoder, std::uint8_t** rows[3]) = nullptr;
    void* decoder = nullptr;
};

// The view of a decoded picture's pixels (none when it holds fewer than its size says).
TrueColourView view_of(const TrueColourPicture& picture);

// Puts the picture into screen (screen_w x screen_h pixels of red, green and blue, row by row) as
// fit_true_colour places it, the rest black.
void fit_true_colour_into(const TrueColourView& picture, std::uint8_t* screen, int screen_w, int screen_h);

// As fit_true_colour_into, for the picture the pixels stand for, turned upright as its EXIF
// orientation says (2-8; any other number: as it is) once reduced, for a picture no smaller than
// its fit. False, the screen black, when the pixels do not cover the picture at their step or it
// would be enlarged.
bool fit_scaled_into(const ScaledView& picture, int orientation, std::uint8_t* screen, int screen_w, int screen_h);

// As fit_scaled_into, from planes decoded a band at a time as the fit reaches their rows (only a
// few rows of each held at once): each plane averaged over the area a screen pixel covers, then
// turned into red, green and blue, so the colours are rounded once. False, the screen black, when
// the decoder fails or the picture would be enlarged.
bool fit_plane_bands_into(const PlaneBands& bands, int orientation, std::uint8_t* screen, int screen_w, int screen_h);

// Draws the picture into the direct-colour framebuffer as fit_true_colour places it, the rest of
// the screen black (all black for no pixels). Nothing outside a direct-colour mode.
void draw_true_colour(const TrueColourView& picture);
void draw_true_colour(const TrueColourPicture& picture);

}  // namespace kit
