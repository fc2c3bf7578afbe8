// The renderer's drawing steps, shared by the whole-frame render (render.cpp) and the one that
// draws only what changed (render_changes.cpp), so both put down the same pixels. Inside pc only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/render.h"
#include "pc/video.h"

namespace pc::draw {

// Where output goes: a pixel buffer of `stride` 32-bit pixels a row, starting at (x, y).
struct Target {
    std::uint8_t* pixels;
    int stride;
    int x, y;
    std::uint8_t* at(int px, int py) const {
        return pixels + (static_cast<std::size_t>(y + py) * static_cast<std::size_t>(stride) +
                         static_cast<std::size_t>(x + px)) *
                            4;
    }
};

using Colours = std::array<std::uint32_t, kPaletteSize>;
// The machine's palette, packed.
Colours palette_colours(const PixelPacking& packing);

// The active area's size in pixels for the current mode.
void active_size(int& width, int& height);

// The border's pixel: palette entry (overscan & 15) in text modes, entry overscan otherwise.
std::uint32_t border_pixel(const Colours& colours);

// Fills w x h pixels at (x, y) of t with pixel.
void fill(const Target& t, int x, int y, int w, int h, std::uint32_t pixel);

// Cells [column0, column1) of text row `row` of the machine's text memory in the current text
// mode, through the first 16 colours, with the cursor over its cell when it falls there and is
// shown (blink_on).
void text_cells(const Target& t, int row, int column0, int column1, bool blink_on, const Colours& colours);

// Columns [x0, x1) of an indexed row at (0, y) of t: the row's indices through colours.
void indexed_span(const Target& t, const std::uint8_t* row, int y, int x0, int x1, const Colours& colours);

// Columns [x0, x1) of a direct-colour row (kDirectPixelBytes a pixel) at (0, y) of t.
void direct_span(const Target& t, const std::uint8_t* row, int y, int x0, int x1, const PixelPacking& packing);

}  // namespace pc::draw
