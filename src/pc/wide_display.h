// The display a wide direct-colour mode is to fill, as the frontend tells it when the user asked
// for pictures to fill the display (--wide): the size in pixels of what the machine's frame is
// shown in (the desktop in full screen, the window's inside in a window). The kit reads it when it
// chooses and sets the mode of a true-colour picture; 0 x 0 (the start) means none was asked for
// or none is known, and the kit then offers no wide mode. Main line only.
#pragma once

namespace pc {

struct WideDisplay {
    int width = 0;   // pixels
    int height = 0;  // pixels
    bool operator==(const WideDisplay&) const = default;
};

// Negative sizes count as 0.
void set_wide_display(WideDisplay display);
WideDisplay wide_display();

}  // namespace pc
