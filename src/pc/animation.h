// Animations on the indexed framebuffer: frames the adapter shows in turn over one rectangle of
// it, each for its delay, looping as often as asked. The adapter holds the frames; the renderer
// picks the frame due at the present time, so nothing on the main line draws them. A mode set, or
// the kit drawing into the framebuffer, stops the animation.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct AnimationFrame {
    std::vector<std::uint8_t> indices;  // width x height palette indices, row by row
    int delay_ms = 0;                   // how long the frame stays up, at least 1
};

struct Animation {
    int x = 0, y = 0, width = 0, height = 0;  // the framebuffer rectangle the frames cover
    std::vector<AnimationFrame> frames;
    int plays = 0;  // how many times the frames run through, then the last stays up; 0: for ever
};

// Shows the animation from now on the platform's clock (pc::platform::clock_ms), first frame first, taking
// it over. False, and nothing changes, unless the mode is an indexed graphics mode, the rectangle
// lies inside its framebuffer, and there are at least two frames of width x height indices with
// positive delays.
bool start_animation(Animation animation);
void stop_animation();

// The animation being shown, owned by the adapter until it stops; null when there is none.
const Animation* animation();

// The index of the frame due at now_ms on the host clock; -1 without an animation.
int animation_frame_at(std::int64_t now_ms);
// Milliseconds from now_ms until another frame is due; -1 when none will be (no animation, or its
// last play is on its last frame).
std::int64_t animation_ms_to_change(std::int64_t now_ms);

}  // namespace pc
