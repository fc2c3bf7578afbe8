// When the show's window presents a frame: when the machine's display changed, the blink phase
// flipped on a screen that blinks (blinking cells, or a cursor), an animation's next frame fell
// due, or the window needs repainting; at most once a refresh. A change (a new picture) counts
// only the frames that showed changes, so a blink presented just before never holds it back.
// Reads the machine's display (pc::video.h, pc::animation.h). now_ms is the window's millisecond
// clock (the blink's), machine_ms the machine's (the animations'). Main line only.
#pragma once

#include <cstdint>

namespace display {

inline constexpr int kDefaultRefreshHz = 60;

// What the window presented last, and when. The window sets repaint when it needs a whole frame
// (opened, exposed, resized).
struct FrameSchedule {
    bool presented_once = false;
    std::uint32_t presented_generation = 0;
    bool presented_blink_on = true;
    int presented_animation_frame = -1;
    bool repaint = true;
    std::uint32_t last_present_ms = 0;
    std::uint32_t last_content_ms = 0;  // the last frame that showed a change (not just a blink)
    std::uint32_t frame_interval_ms = 1000 / kDefaultRefreshHz;

    // Whether the screen changes with the blink phase, worked out once a display generation: the
    // main line asks at every input query.
    bool blinks = false;
    bool blinks_known = false;
    std::uint32_t blinks_generation = 0;
};

// The refresh rate of the display the window is on; 0 or less when it is not known (the default).
void schedule_refresh_rate(FrameSchedule& schedule, int refresh_hz);

// Whether the next frame shows a change: the display changed, or the window needs a whole frame.
bool frame_content_due(const FrameSchedule& schedule);

// Whether the screen differs from the frame presented last.
bool frame_due(FrameSchedule& schedule, std::uint32_t now_ms, std::int64_t machine_ms);

// Milliseconds until a due frame may be presented; 0: now.
int frame_wait_ms(const FrameSchedule& schedule, std::uint32_t now_ms);

// How long the main line may sleep, at most max_ms, before a frame falls due.
int frame_wait_limit_ms(FrameSchedule& schedule, std::uint32_t now_ms, std::int64_t machine_ms, int max_ms);

// A frame was presented at now_ms in blink phase blink_on, rendered at machine_ms; full when it
// was drawn whole (frame_content_due said so).
void frame_presented(FrameSchedule& schedule, std::uint32_t now_ms, bool blink_on, std::int64_t machine_ms, bool full);

}  // namespace display
