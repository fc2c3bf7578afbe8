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

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

// Decodes an animation a frame at a time (blocks from scan_gif, for which gif_plays holds), so
// its first frame can show before the others are decoded. begin gives out one frame a file frame
// (its delay, its indices still empty) and out.plays; each step then fills in the next frame:
// the canvas as it looks while that frame is up, scaled into out's rectangle (out.width x
// out.height, which the caller sets, with the current mode's colour mask). When any frame has a
// colour table other than the global one, the shared palette needs every frame's colours: those
// are gathered first, a frame a step, unless the first frame uses the global table, which keeps
// its places in the shared palette (then the first frame comes first). Frames from the first
// that cannot be decoded at all, and those after one cut short, are dropped from out.frames.
// The file and blocks are the caller's, and stay where they are until the last step.
// One frame's pixels and which of them it draws (not transparent, and decoded).
struct GifFramePixels {
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> written;
    GifResult result = GifResult::Unreadable;
    bool draws(std::size_t i, int transparent) const {
        return indices[i] != transparent && (result == GifResult::Complete || written[i] != 0);
    }
};

class GifFrameDecoder {
public:
    void begin(std::span<const std::uint8_t> file, const GifBlocks& blocks, pc::Animation& out);
    // Decodes the next piece; false once there is nothing more to decode (or never was).
    bool step(pc::Animation& out);
    // How many of out.frames (the first ones) step has decoded: all of them once it said false.
    std::size_t frames_decoded() const { return laid_; }
    // The shared palette once every frame's colours are known; before it, the global table, which
    // is all the first frame uses then.
    const Picture& palette() const { return palette_; }
    bool palette_known() const { return palette_known_; }
    // Partial once a frame was found cut short or broken, or some could not be decoded; Unreadable
    // when not even the first frame can be (then out.frames is empty).
    GifResult result() const { return result_; }

private:
    bool gather_colours_step(pc::Animation& out);
    void make_palette(pc::Animation& out);
    bool lay_step(pc::Animation& out);
    void drop_from(std::size_t k, pc::Animation& out);
    bool gathering_first() const;

    std::span<const std::uint8_t> file_;
    const GifBlocks* blocks_ = nullptr;
    long canvas_w_ = 0, canvas_h_ = 0;
    std::uint8_t background_ = 0;
    // The colours each frame uses, gathered a frame a step until every frame's are known.
    std::vector<std::array<bool, 256>> used_;
    bool gathered_ = false;
    bool palette_known_ = false;
    std::vector<std::array<std::uint8_t, 256>> maps_;  // each frame's way into the shared palette
    Picture palette_;
    std::vector<std::uint8_t> canvas_, before_;
    GifFramePixels pixels_;
    std::size_t laid_ = 0;  // frames laid on the canvas and scaled into out
    GifResult result_ = GifResult::Complete;
};

// Every frame decoded at once, as the steps above do it; palette gets the shared palette.
// Partial: a frame's data ended or went wrong, and the frames up to it are kept (that one as far
// as it goes). Unreadable: not even the first frame. Each step is a stop point
// (pc::stop_point): a file of many large frames takes far longer to decode than one frame does.
GifResult decode_gif_animation(std::span<const std::uint8_t> file, const GifBlocks& blocks, pc::Animation& out,
                               Picture& palette);

}  // namespace kit
