// Where the show's window and the host view go, from the displays there are, the one under the
// pointer (where the host started the program) and the options. Pure: no SDL.
//
// Two displays or more: the show full screen on a display the host did not start from (the
// projector), the host view full screen on the one under the pointer; --display N and
// --host-display N choose. One display (or both named the same): the audience may be watching that
// very screen (a laptop mirrored to a projector shows as one display), so the host view opens only
// when asked for (--host-window, or --host-display), as an ordinary window beside a windowed show.
// --host-window also makes the host view a window where it has a display of its own;
// --no-host-window never opens it; --windowed puts the show in a window. With --phones the host
// view's window is wider, by the room of the phones' joining QR code.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "frontend/host_view/host_screen.h"
#include "pc/font.h"

namespace display {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Area&) const = default;
};

struct WindowSpot {
    int display = 0;
    bool full_screen = true;
    Area area;  // on the desktop; for full screen the display's bounds
    bool operator==(const WindowSpot&) const = default;
};

struct WindowPlan {
    WindowSpot show;
    Area show_windowed;  // where the show goes when Alt+Enter takes it out of full screen
    bool host_view = false;
    WindowSpot host;
    std::string note;  // for stderr: an option named a display there is not; empty otherwise
};

// The host view's own size at one pixel a font pixel (80 x 30 cells of 8 x 16: 640 x 480).
inline constexpr int kHostViewWidth = host_view::kColumns * pc::kGlyphWidth;
inline constexpr int kHostViewHeight = host_view::kRows * pc::kGlyphHeight;
// The phones' joining QR code beside the host view: its quiet zone of 4 modules, modules of 3
// pixels at least (a code about 3 cm wide on a laptop's screen, for a phone held close) and a gap
// either side. With --phones a host view window is wider by the room of a code of up to 33
// modules (a URL of up to 62 characters).
inline constexpr int kJoinCodeQuietModules = 4;
inline constexpr int kJoinCodeMinModulePx = 3;
inline constexpr int kJoinCodeGapPx = 8;
inline constexpr int kJoinCodeRoomWidth =
    ((33 + 2 * kJoinCodeQuietModules) * kJoinCodeMinModulePx) + (2 * kJoinCodeGapPx);
// The show's window when it is not full screen and has the display to itself.
inline constexpr int kShowWindowWidth = 960;
inline constexpr int kShowWindowHeight = 720;

// displays: each display's bounds, in SDL's order (none is taken as one display of 1024 x 768);
// pointer: the display under the pointer, -1 when unknown.
WindowPlan plan_windows(const std::vector<Area>& displays, int pointer, const cli::Options& options);

}  // namespace display
