#include "frontend/display/frame_schedule.h"

#include <algorithm>

#include "frontend/display/display_fit.h"
#include "pc/animation.h"
#include "pc/video.h"

namespace display {
namespace {

bool display_blinks(FrameSchedule& schedule) {
    const std::uint32_t generation = pc::display_generation();
    if (!schedule.blinks_known || generation != schedule.blinks_generation) {
        const pc::VideoMode& mode = pc::video_mode();
        schedule.blinks = mode.kind == pc::ModeKind::Text &&
                          (text_blinks(pc::text_memory(), mode.width, mode.height) || pc::cursor_visible());
        schedule.blinks_known = true;
        schedule.blinks_generation = generation;
    }
    return schedule.blinks;
}

}  // namespace

void schedule_refresh_rate(FrameSchedule& schedule, int refresh_hz) {
    schedule.frame_interval_ms = static_cast<std::uint32_t>(1000 / (refresh_hz > 0 ? refresh_hz : kDefaultRefreshHz));
}

bool frame_content_due(const FrameSchedule& schedule) {
    return schedule.repaint || !schedule.presented_once || pc::display_generation() != schedule.presented_generation;
}

bool frame_due(FrameSchedule& schedule, std::uint32_t now_ms, std::int64_t machine_ms) {
    return frame_content_due(schedule) ||
           (display_blinks(schedule) && blink_phase_on(now_ms) != schedule.presented_blink_on) ||
           pc::animation_frame_at(machine_ms) != schedule.presented_animation_frame;
}

int frame_wait_ms(const FrameSchedule& schedule, std::uint32_t now_ms) {
    const std::uint32_t since =
        now_ms - (frame_content_due(schedule) ? schedule.last_content_ms : schedule.last_present_ms);
    return since >= schedule.frame_interval_ms ? 0 : static_cast<int>(schedule.frame_interval_ms - since);
}

int frame_wait_limit_ms(FrameSchedule& schedule, std::uint32_t now_ms, std::int64_t machine_ms, int max_ms) {
    if (frame_due(schedule, now_ms, machine_ms)) return std::min(max_ms, frame_wait_ms(schedule, now_ms));
    int limit_ms = max_ms;
    if (display_blinks(schedule)) {
        const int left = kBlinkHalfPeriodMs - static_cast<int>(now_ms % kBlinkHalfPeriodMs);
        limit_ms = std::min(limit_ms, left);
    }
    const std::int64_t next_frame_ms = pc::animation_ms_to_change(machine_ms);
    if (next_frame_ms >= 0) limit_ms = static_cast<int>(std::min<std::int64_t>(limit_ms, next_frame_ms));
    return limit_ms;
}

void frame_presented(FrameSchedule& schedule, std::uint32_t now_ms, bool blink_on, std::int64_t machine_ms, bool full) {
    if (full) schedule.last_content_ms = now_ms;
    schedule.presented_once = true;
    schedule.presented_generation = pc::display_generation();
    schedule.presented_blink_on = blink_on;
    schedule.presented_animation_frame = pc::animation_frame_at(machine_ms);
    schedule.repaint = false;
    schedule.last_present_ms = now_ms;
}

}  // namespace display
