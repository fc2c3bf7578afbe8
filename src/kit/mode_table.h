// The kit's table of video modes (documented in kit.h) and the SVGA switch.
#pragma once

#include <span>

#include "pc/video.h"

namespace kit {

struct ModeInfo {
    int number = 0;
    pc::ModeKind kind = pc::ModeKind::Text;
    int width = 0;   // text: columns; graphics: pixels
    int height = 0;  // text: rows; graphics: pixels
    int colours = 0;
    int pages = 0;            // whole screens the adapter's memory holds in this mode
    bool svga = false;        // only after kit_svga_init
    bool borderless = false;  // fills its display to the edges, no border around it (the wide mode)
};

// Every mode of fixed size the kit knows, in ascending number (the wide mode is not among them:
// no PCX header names it).
std::span<const ModeInfo> mode_table();
// The table's entry for a number, or nullptr; for the wide direct-colour mode its entry at the
// display as pc::wide_display() gives it now (nullptr when that gives none). The entry is the
// kit's own, valid until the next call.
const ModeInfo* find_mode(int number);

// The wide direct-colour mode's size for a display of display_w x display_h pixels: the display's
// own size (drawn pixel for pixel, edge to edge), or, for a display wider than kMaxWideModeWidth,
// that width at the display's aspect (scaled up to it, as the 4:3 modes are). 0 x 0 for a display
// of 4:3 or taller, or none.
inline constexpr int kMaxWideModeWidth = 1920;
struct WideModeSize {
    int width = 0, height = 0;
    bool operator==(const WideModeSize&) const = default;
};
WideModeSize wide_mode_size(int display_w, int display_h);
// True when the mode exists and may be set now.
bool mode_available(const ModeInfo& mode);

}  // namespace kit
