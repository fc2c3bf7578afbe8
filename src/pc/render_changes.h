// Keeping a rendered display up to date by drawing only what changed since it was drawn last:
// the text cells written, those that blink when the phase flips, the cells the cursor left and
// entered; the framebuffer spans written, or that an animation's next frame changes; the border
// when its colour changed; everything after a mode set or a palette change of the colours in use.
// The pixels are those render_display draws. Main line only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/render.h"
#include "pc/video.h"

namespace pc {

// What a frame was drawn from, so that the next one draws only what differs.
struct DrawnFrom {
    bool valid = false;
    VideoMode mode;
    int columns = 0;
    const std::uint8_t* font = nullptr;  // the glyphs drawn with (their first row)
    PixelPacking packing;
    std::array<std::uint32_t, kPaletteSize> colours{};
    std::uint32_t border = 0;
    std::uint32_t generation = 0;
    bool blink_on = true;
    // The cursor as drawn: shown (in the blink-on phase), where, its shape.
    bool cursor_shown = false;
    int cursor_row = 0, cursor_column = 0;
    std::uint8_t cursor_start = 0, cursor_end = 0;
    // Text cells; the framebuffer's indices with the animation's frame over its rectangle; or the
    // direct-colour pixels.
    std::vector<std::uint8_t> memory;
};

// A frame kept up to date, with where the last render_changes drew (rectangles of its image).
struct LiveFrame {
    DisplayFrame frame;
    std::vector<PixelRect> changes;
    DrawnFrom drawn;
};

// Brings live.frame up to what render_display would draw at blink_on and now_ms (the platform's
// clock), drawing only what differs from what it was drawn from, and lists where in live.changes
// (the whole image the first time, after a mode set, a font change or a change of
// live.frame.image.packing, the packing it is drawn in). Nothing when nothing changed.
void render_changes(LiveFrame& live, bool blink_on, std::int64_t now_ms);

}  // namespace pc
