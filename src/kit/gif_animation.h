// Animated GIFs: every frame laid in turn on the logical screen (the canvas) as its graphic
// control says (transparent index, disposal afterwards), each result scaled into the screen
// rectangle the canvas is shown in, with one palette all frames share.
//
// The frames' colour tables (local, else global, else the mode's palette) become one palette: the
// global table keeps its places, so a file with one table keeps its indices; colours of other
// tables take the free places (the entries past the global table, then global entries no frame
// uses) and, when none is left, the nearest colour there is. Delays under 20 ms (0 and 1
// hundredths, which browsers show as 100 ms) are 100 ms. The loop count gives the repeats after
// the first play (0: for ever); a file without one plays once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/gif_format.h"
#include "kit/picture.h"
#include "pc/animation.h"

namespace kit {

// Animations beyond these are not played (their first frame is shown as a still).
inline constexpr std::size_t kMaxAnimationFrames = 4096;
inline constexpr std::size_t kMaxAnimationBytes = std::size_t{64} * 1024 * 1024;
inline constexpr int kShortestDelayMs = 20;
inline constexpr int kDelayForShortMs = 100;

// The canvas of an animation: the logical screen when its size is acceptable, else the smallest
// rectangle from the origin that holds every frame; 0 x 0 when that is not acceptable either.
void gif_canvas(const GifBlocks& blocks, long& width, long& height);

// Whether scan_gif's blocks make an animation the kit plays into a screen rectangle of fit_w x
// fit_h: two frames or more, a canvas, at most kMaxAnimationFrames frames of at most
// kMaxAnimationBytes in all.
bool gif_plays(const GifBlocks& blocks, int fit_w, int fit_h);

// Decodes every frame (blocks from scan_gif, for which gif_plays holds) into out.frames, each the
// canvas as it looks while that frame is up, scaled into out's rectangle (out.width x
// out.height, which the caller sets, with the current mode's colour mask), its delay, and
// out.plays; palette gets the shared palette. Partial: a frame's data ended or went wrong, and
// the frames up to it are kept (that one as far as it goes). Unreadable: not even the first frame.
// Each frame of each pass is a stop point (pc::stop_point): a file of many large frames takes
// far longer to decode than one frame does.
GifResult decode_gif_animation(std::span<const std::uint8_t> file, const GifBlocks& blocks, pc::Animation& out,
                               Picture& palette);

}  // namespace kit
