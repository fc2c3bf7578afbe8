// Renders the whole virtual display as RGBA: text through the 8 x 16 font, graphics through the
// palette, the border (overscan) colour around the active area.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A
};

struct DisplayFrame {
    RgbaImage image;   // active area with the border around it
    int active_x = 0;  // where the active area lies inside image
    int active_y = 0;
    int active_width = 0;
    int active_height = 0;
};

// The whole display. blink_on selects the phase of blinking characters (true: shown).
void render_display(DisplayFrame& out, bool blink_on);

// The active area alone at the mode's own resolution, without border: 80-column text 640 x 400,
// 40-column text 640 x 400 with double-width cells, graphics at the mode's size.
void render_active(RgbaImage& out, bool blink_on);

}  // namespace pc
