#include "frontend/display/window_place.h"

#include <algorithm>

namespace display {
namespace {

constexpr int kGapPx = 8;  // between the two windows, and to the display's edge
constexpr int kMinShowWidth = 320;
constexpr Area kNoDisplay{0, 0, 1024, 768};

// A window of w x h (4:3), shrunk to fit, centred on bounds.
Area centred(const Area& bounds, int w, int h) {
    if (w > bounds.w || h > bounds.h) {
        w = std::min(bounds.w, bounds.h * 4 / 3);
        h = w * 3 / 4;
    }
    return {bounds.x + (bounds.w - w) / 2, bounds.y + (bounds.h - h) / 2, w, h};
}

// The first display that is not other.
int other_than(int other, int count) { return other == 0 && count > 1 ? 1 : 0; }

// Takes a --display or --host-display value that names a display there is; says why not in note.
int valid(int asked, int count, const char* option, std::string& note) {
    if (asked < 0 || asked < count) return asked;
    if (!note.empty()) note += "\n";
    note += "QuizBell: " + std::string(option) + " " + std::to_string(asked) + ": there is no such display (" +
            std::to_string(count) + (count == 1 ? " display" : " displays") + ", numbered from 0)";
    return -1;
}

// The host view's window at one pixel a font pixel, and room for the phones' code when they join.
int host_window_width(const cli::Options& options) {
    return kHostViewWidth + (options.phones.empty() ? 0 : kJoinCodeRoomWidth);
}

// The host view at the right of the display, the show's window in the room left of it.
void side_by_side(const Area& bounds, int host_window_w, WindowPlan& plan) {
    const int host_w = std::min(host_window_w, bounds.w);
    const int host_h = std::min(kHostViewHeight, bounds.h);
    plan.host.full_screen = false;
    plan.host.area = {bounds.x + bounds.w - host_w - (bounds.w > host_w + kGapPx ? kGapPx : 0),
                      bounds.y + (bounds.h - host_h) / 2, host_w, host_h};
    int show_w = std::min(kShowWindowWidth, bounds.w - host_w - 3 * kGapPx);
    show_w = std::min(show_w, (bounds.h - 2 * kGapPx) * 4 / 3);
    // Too little room beside it: the show's window overlaps the host view rather than vanish.
    show_w = std::max(show_w, std::min(kMinShowWidth, bounds.w));
    const int show_h = show_w * 3 / 4;
    plan.show.full_screen = false;
    plan.show.area = {bounds.x + kGapPx, bounds.y + (bounds.h - show_h) / 2, show_w, show_h};
    plan.show_windowed = plan.show.area;
}

}  // namespace

WindowPlan plan_windows(const std::vector<Area>& displays_in, int pointer, const cli::Options& options) {
    const std::vector<Area> displays = displays_in.empty() ? std::vector<Area>{kNoDisplay} : displays_in;
    const int count = static_cast<int>(displays.size());
    WindowPlan plan;
    int show = valid(options.display, count, "--display", plan.note);
    int host = valid(options.host_display, count, "--host-display", plan.note);
    const bool host_display_asked = host >= 0;
    if (pointer < 0 || pointer >= count) pointer = 0;

    if (count == 1) {
        show = host = 0;
    } else {
        if (host < 0) host = show == pointer ? other_than(show, count) : pointer;
        if (show < 0) show = other_than(host, count);
    }
    const Area& show_bounds = displays[static_cast<std::size_t>(show)];
    plan.show.display = show;
    plan.show_windowed = centred(show_bounds, kShowWindowWidth, kShowWindowHeight);
    plan.show.full_screen = !options.windowed;
    plan.show.area = plan.show.full_screen ? show_bounds : plan.show_windowed;

    if (options.no_host_window) return plan;
    plan.host.display = host;
    if (host == show) {
        // The audience may see this screen: only when asked for, and then beside the show.
        if (!options.host_window && !host_display_asked) return plan;
        plan.host_view = true;
        side_by_side(show_bounds, host_window_width(options), plan);
        return plan;
    }
    plan.host_view = true;
    const Area& host_bounds = displays[static_cast<std::size_t>(host)];
    plan.host.full_screen = !options.host_window;
    plan.host.area =
        plan.host.full_screen ? host_bounds : centred(host_bounds, host_window_width(options), kHostViewHeight);
    return plan;
}

}  // namespace display
