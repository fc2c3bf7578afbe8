// Renders the whole virtual display as 32-bit pixels (RGBA unless the image asks for another
// packing): text through the 8 x 16 font, graphics through the palette (with the frame of an
// animation due at the present time over its rectangle), direct colour as it is, the border
// (overscan) colour around the active area (none around a borderless mode's, which fills its
// display to the edges).
//
// Text cells take their colours from palette entries 0-15 (the CGA colours after a mode set):
// foreground from attribute bits 0-3, background from bits 4-6. A cell with bit 7 set shows only
// its background while blink_on is false. The cursor, when visible, is drawn in the foreground
// colour of its cell during the blink-on phase only. Without a loaded font, text cells show their
// background alone. The border is palette entry (overscan & 15) in text modes and palette entry
// overscan in graphics and direct-colour modes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "pc/video.h"

namespace pc {

// Where the colour channels lie in a pixel's 32-bit word (in the machine's byte order): each
// channel's shift up from the lowest bit; fill_bits are set in every pixel (alpha, say).
// Unless set otherwise, the bytes R, G, B, A in memory.
struct PixelPacking {
    static constexpr bool kLittle = std::endian::native == std::endian::little;
    int r_shift = kLittle ? 0 : 24, g_shift = kLittle ? 8 : 16, b_shift = kLittle ? 16 : 8;
    std::uint32_t fill_bits = kLittle ? 0xFF000000u : 0xFFu;
    bool operator==(const PixelPacking&) const = default;
};

inline constexpr PixelPacking kRgbaPacking{};

std::uint32_t pack_pixel(const PixelPacking& packing, Rgb colour);
Rgb unpack_pixel(const PixelPacking& packing, std::uint32_t pixel);

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height 32-bit pixels in packing
    // R, G, B, A bytes unless the image's owner asks for another before it is rendered into: a
    // window's own, say, so that its pixels need no conversion on the way there.
    PixelPacking packing = kRgbaPacking;
};

// A rectangle of an image, in pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct DisplayFrame {
    RgbaImage image;   // active area with the border around it
    int active_x = 0;  // where the active area lies inside image
    int active_y = 0;
    int active_width = 0;
    int active_height = 0;
};

// Text modes render 640 x 400: 8 x 16 cells at 80 columns, 16 x 16 (each glyph doubled) at 40.
inline constexpr int kTextPixelWidth = 640;
inline constexpr int kTextPixelHeight = 400;
// The border on each side is this fraction of the active area's width and height.
inline constexpr int kBorderDivisor = 16;

// The whole display. blink_on selects the phase of blinking characters (true: shown); now_ms, on
// the platform's clock (pc::platform::clock_ms), picks an animation's frame (without it: the frame due now).
// The frame's buffers are reused from call to call.
void render_display(DisplayFrame& out, bool blink_on, std::int64_t now_ms);
void render_display(DisplayFrame& out, bool blink_on);

// The active area alone at the mode's own resolution, without border: 80-column text 640 x 400,
// 40-column text 640 x 400 with double-width cells, graphics and direct colour at the mode's size.
void render_active(RgbaImage& out, bool blink_on, std::int64_t now_ms);
void render_active(RgbaImage& out, bool blink_on);

// A text screen of its own, not the machine's (the host view): columns x rows cells of two bytes
// (CP437 character, attribute as in video.h), row after row, drawn 8 x 16 a cell through the font
// in the 16 CGA colours of the default palette, whatever the machine's palette holds. Bit 7 of an
// attribute does not blink here; there is no cursor. out is resized to columns x 8 by rows x 16.
void render_text_screen(const std::uint8_t* cells, int columns, int rows, RgbaImage& out);
// The same, drawing only the cells that differ from before (the cells out was drawn from last;
// null: draw all) and listing where in changes: a rectangle for each row that changed, from its
// first changed cell to its last.
void render_text_screen_changes(const std::uint8_t* cells, const std::uint8_t* before, int columns, int rows,
                                RgbaImage& out, std::vector<PixelRect>& changes);

// The border of a frame as four rectangles of its image: top, bottom, left, right.
std::array<PixelRect, 4> border_rects(const DisplayFrame& frame);

}  // namespace pc
