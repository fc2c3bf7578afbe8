#include "pc/animation.h"

#include <algorithm>
#include <utility>

#include "pc/platform.h"
#include "pc/video.h"

namespace pc {
namespace {

struct Playing {
    bool on = false;
    Animation animation;
    std::vector<std::int64_t> ends_ms;  // when each frame ends, from the start of a play
    std::int64_t start_ms = 0;
};

Playing g_playing;

bool well_formed(const Animation& a) {
    if (video_mode().kind != ModeKind::Graphics || framebuffer() == nullptr || a.frames.size() < 2) return false;
    if (a.x < 0 || a.y < 0 || a.width < 1 || a.height < 1 || a.plays < 0) return false;
    if (a.x + a.width > framebuffer_width() || a.y + a.height > framebuffer_height()) return false;
    const std::size_t pixels = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
    return std::all_of(a.frames.begin(), a.frames.end(),
                       [pixels](const AnimationFrame& f) { return f.indices.size() == pixels && f.delay_ms > 0; });
}

// Where a play stands at now_ms: which play it is and the time into it.
struct Position {
    std::int64_t play = 0;
    std::int64_t into_ms = 0;
};

Position position_at(std::int64_t now_ms) {
    const std::int64_t cycle_ms = g_playing.ends_ms.back();
    const std::int64_t elapsed_ms = std::max<std::int64_t>(0, now_ms - g_playing.start_ms);
    return Position{elapsed_ms / cycle_ms, elapsed_ms % cycle_ms};
}

bool plays_are_over(const Position& p) { return g_playing.animation.plays > 0 && p.play >= g_playing.animation.plays; }

int frame_into(std::int64_t into_ms) {
    const auto& ends = g_playing.ends_ms;
    return static_cast<int>(std::upper_bound(ends.begin(), ends.end(), into_ms) - ends.begin());
}

}  // namespace

bool start_animation(Animation animation) {
    if (!well_formed(animation)) return false;
    g_playing.animation = std::move(animation);
    g_playing.ends_ms.clear();
    std::int64_t end_ms = 0;
    for (const AnimationFrame& frame : g_playing.animation.frames)
        g_playing.ends_ms.push_back(end_ms += frame.delay_ms);
    g_playing.start_ms = platform::clock_ms();
    g_playing.on = true;
    display_changed();
    return true;
}

void stop_animation() {
    if (!g_playing.on) return;
    g_playing = Playing{};
    display_changed();
}

const Animation* animation() { return g_playing.on ? &g_playing.animation : nullptr; }

int animation_frame_at(std::int64_t now_ms) {
    if (!g_playing.on) return -1;
    const Position p = position_at(now_ms);
    if (plays_are_over(p)) return static_cast<int>(g_playing.animation.frames.size()) - 1;
    return frame_into(p.into_ms);
}

std::int64_t animation_ms_to_change(std::int64_t now_ms) {
    if (!g_playing.on) return -1;
    const Position p = position_at(now_ms);
    if (plays_are_over(p)) return -1;
    const int frame = frame_into(p.into_ms);
    const bool last_frame_of_last_play = g_playing.animation.plays > 0 && p.play == g_playing.animation.plays - 1 &&
                                         frame == static_cast<int>(g_playing.animation.frames.size()) - 1;
    if (last_frame_of_last_play) return -1;
    return g_playing.ends_ms[static_cast<std::size_t>(frame)] - p.into_ms;
}

}  // namespace pc
