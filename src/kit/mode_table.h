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
    int pages = 0;      // whole screens the adapter's memory holds in this mode
    bool svga = false;  // only after kit_svga_init
};

// Every mode the kit knows, in ascending number.
std::span<const ModeInfo> mode_table();
// The table's entry for a number, or nullptr.
const ModeInfo* find_mode(int number);
// True when the mode exists and may be set now.
bool mode_available(const ModeInfo& mode);

}  // namespace kit
