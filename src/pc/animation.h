// Animations on the indexed framebuffer: frames the adapter shows in turn over one rectangle of
// it, each for its delay, looping as often as asked. The adapter holds the frames; the renderer
// picks the frame due at the present time, so nothing on the main line draws them. A mode set, or
// the kit drawing into the framebuffer, stops the animation.
//
// An animation may start with only its first frame decoded: its decoder fills in the others while
// it plays, one step at each of the main line's waits (an input query that would yield, a pause),
// so a picture shows as soon as its first frame is ready. A frame due before it is decoded leaves
// the last decoded one up; the frames' times run from the start all the same, so once every frame
// is decoded the animation stands where it would had it been decoded whole before it started.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pc {

struct AnimationFrame {
    std::vector<std::uint8_t> indices;  // width x height palette indices, row by row; empty: not decoded yet
    int delay_ms = 0;                   // how long the frame stays up, at least 1
};

struct Animation {
    int x = 0, y = 0, width = 0, height = 0;  // the framebuffer rectangle the frames cover
    std::vector<AnimationFrame> frames;
    int plays = 0;  // how many times the frames run through, then the last stays up; 0: for ever
};

// What decodes the frames not yet decoded, on the main line. step decodes the next one into the
// animation (or drops the frames it cannot decode), then calls animation_frames_changed; false
// when it has nothing more to do. stopped: the animation stopped before step said so (its
// decoding state can go). Neither may start or stop an animation.
struct AnimationDecoder {
    bool (*step)() = nullptr;
    void (*stopped)() = nullptr;
};

// Shows the animation from now on the platform's clock (pc::platform::clock_ms), first frame first, taking
// it over. False, and nothing changes, unless the mode is an indexed graphics mode, the rectangle
// lies inside its framebuffer, and there are at least two frames of width x height indices with
// positive delays.
bool start_animation(Animation animation);
// The same for an animation the caller shares (a cache of decoded animations keeps it too):
// the first frame decoded, every later one decoded or empty, and a decoder when any is empty.
// The caller changes the frames only in the decoder's step.
bool start_animation(std::shared_ptr<const Animation> animation, AnimationDecoder decoder);
void stop_animation();

// The decoder changed the frames: decoded the next one, or dropped the frames from the first it
// cannot decode (fewer than two left: the animation stops, its first frame staying drawn).
void animation_frames_changed();
// Whether the playing animation's decoder has frames left to decode.
bool animation_decoding();
// One step of the decoder, if it has one to do (the main line's waits call this).
void decode_animation_step();
// Steps until the decoder is done, or until a step would likely end after deadline_ms on the
// platform's clock (each step taking about as long as the last one took); each step is a stop
// point (pc::stop_point).
void decode_animation_until(std::int64_t deadline_ms);
// Every frame decoded now.
void finish_animation_decoding();

// The animation being shown, owned by the adapter until it stops; null when there is none.
const Animation* animation();

// The index of the frame on screen at now_ms on the host clock: the one due then, or the last
// decoded before it; -1 without an animation.
int animation_frame_at(std::int64_t now_ms);
// Milliseconds from now_ms until another frame is due; -1 when none will be (no animation, or its
// last play is on its last frame).
std::int64_t animation_ms_to_change(std::int64_t now_ms);

}  // namespace pc
