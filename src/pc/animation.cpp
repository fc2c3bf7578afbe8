#include "pc/animation.h"

#include <algorithm>
#include <utility>

#include "pc/machine.h"
#include "pc/platform.h"
#include "pc/video.h"

namespace pc {
namespace {

struct Playing {
    std::shared_ptr<const Animation> animation;  // null: none
    AnimationDecoder decoder;                    // step null: every frame it will have is decoded
    std::size_t frames = 0;                      // the frames it plays
    std::size_t decoded = 0;                     // the leading frames decoded
    std::vector<std::int64_t> ends_ms;           // when each frame ends, from the start of a play
    std::int64_t start_ms = 0;
    std::int64_t last_step_ms = 0;  // how long the decoder's last step took
};

Playing g_playing;

std::size_t pixels_of(const Animation& a) {
    return static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
}

bool well_formed(const Animation& a, bool decoder) {
    if (video_mode().kind != ModeKind::Graphics || framebuffer() == nullptr || a.frames.size() < 2) return false;
    if (a.x < 0 || a.y < 0 || a.width < 1 || a.height < 1 || a.plays < 0) return false;
    if (a.x + a.width > framebuffer_width() || a.y + a.height > framebuffer_height()) return false;
    const std::size_t pixels = pixels_of(a);
    if (a.frames.front().indices.size() != pixels) return false;
    return std::all_of(a.frames.begin(), a.frames.end(), [pixels, decoder](const AnimationFrame& f) {
        return (f.indices.size() == pixels || (decoder && f.indices.empty())) && f.delay_ms > 0;
    });
}

// The frames it plays and how many of them are decoded, as the animation's frames stand now.
void count_frames() {
    const Animation& a = *g_playing.animation;
    const std::size_t pixels = pixels_of(a);
    std::size_t decoded = 0;
    while (decoded < a.frames.size() && a.frames[decoded].indices.size() == pixels) ++decoded;
    g_playing.decoded = decoded;
    // A decoder that is done decodes nothing more: the frames after the decoded ones never come.
    const std::size_t frames = g_playing.decoder.step == nullptr ? decoded : a.frames.size();
    if (frames == g_playing.frames) return;
    g_playing.frames = frames;
    g_playing.ends_ms.clear();
    std::int64_t end_ms = 0;
    for (std::size_t k = 0; k < frames; ++k) g_playing.ends_ms.push_back(end_ms += a.frames[k].delay_ms);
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

bool plays_are_over(const Position& p) {
    return g_playing.animation->plays > 0 && p.play >= g_playing.animation->plays;
}

int frame_into(std::int64_t into_ms) {
    const auto& ends = g_playing.ends_ms;
    return static_cast<int>(std::upper_bound(ends.begin(), ends.end(), into_ms) - ends.begin());
}

int last_frame() { return static_cast<int>(g_playing.frames) - 1; }

// The frame due, held at the last decoded one.
int shown(int due) { return std::min(due, static_cast<int>(g_playing.decoded) - 1); }

}  // namespace

bool start_animation(Animation animation) {
    return start_animation(std::make_shared<const Animation>(std::move(animation)), AnimationDecoder{});
}

bool start_animation(std::shared_ptr<const Animation> animation, AnimationDecoder decoder) {
    if (animation == nullptr || !well_formed(*animation, decoder.step != nullptr)) return false;
    stop_animation();
    g_playing.animation = std::move(animation);
    g_playing.decoder = decoder;
    g_playing.frames = 0;
    count_frames();
    if (g_playing.decoded == g_playing.frames) g_playing.decoder = AnimationDecoder{};
    g_playing.start_ms = platform::clock_ms();
    display_changed();
    return true;
}

void stop_animation() {
    if (g_playing.animation == nullptr) return;
    const AnimationDecoder decoder = g_playing.decoder;
    g_playing = Playing{};
    if (decoder.stopped != nullptr) decoder.stopped();
    display_changed();
}

void animation_frames_changed() {
    if (g_playing.animation == nullptr) return;
    count_frames();
    if (g_playing.frames < 2) stop_animation();
}

bool animation_decoding() { return g_playing.animation != nullptr && g_playing.decoder.step != nullptr; }

void decode_animation_step() {
    if (!animation_decoding()) return;
    const std::int64_t began_ms = platform::clock_ms();
    // A stop within the step (too few frames) tells the decoder once its step is over.
    const AnimationDecoder decoder = g_playing.decoder;
    g_playing.decoder.stopped = nullptr;
    const bool more = decoder.step();
    if (g_playing.animation == nullptr) {
        if (decoder.stopped != nullptr) decoder.stopped();
        return;
    }
    g_playing.decoder.stopped = decoder.stopped;
    g_playing.last_step_ms = platform::clock_ms() - began_ms;
    if (!more) {
        g_playing.decoder = AnimationDecoder{};
        animation_frames_changed();
    }
}

void decode_animation_until(std::int64_t deadline_ms) {
    // Each step a stop point: what is due meanwhile (the first frame's showing) is not held up.
    while (animation_decoding() && platform::clock_ms() + g_playing.last_step_ms < deadline_ms) {
        stop_point();
        decode_animation_step();
    }
}

void finish_animation_decoding() {
    while (animation_decoding()) decode_animation_step();
}

const Animation* animation() { return g_playing.animation.get(); }

int animation_frame_at(std::int64_t now_ms) {
    if (g_playing.animation == nullptr) return -1;
    const Position p = position_at(now_ms);
    if (plays_are_over(p)) return shown(last_frame());
    return shown(frame_into(p.into_ms));
}

std::int64_t animation_ms_to_change(std::int64_t now_ms) {
    if (g_playing.animation == nullptr) return -1;
    const Position p = position_at(now_ms);
    if (plays_are_over(p)) return -1;
    const int frame = frame_into(p.into_ms);
    const bool last_frame_of_last_play =
        g_playing.animation->plays > 0 && p.play == g_playing.animation->plays - 1 && frame == last_frame();
    // A frame held for want of its pixels changes when a step decodes them, not at a time.
    if (last_frame_of_last_play) return -1;
    return g_playing.ends_ms[static_cast<std::size_t>(frame)] - p.into_ms;
}

}  // namespace pc
