#include "kit/gif_play.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "kit/gif_animation.h"
#include "kit/gif_cache.h"
#include "kit/gif_format.h"
#include "kit/picture.h"
#include "pc/animation.h"
#include "pc/dos_file.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace kit {
namespace {

// What is read before the first frame can show: enough for most first frames, doubled until
// it holds the first two frames' blocks.
constexpr std::size_t kFirstReadBytes = std::size_t{512} * 1024;
// What a step of the adapter reads of the rest.
constexpr std::size_t kReadStepBytes = std::size_t{4} * 1024 * 1024;

// The buffer files are read into, kept between calls: a fresh buffer the size of a picture costs
// page faults on every call. An animation takes it along while its frames are decoded, and gives
// it back when it is done or stopped.
std::vector<std::uint8_t> g_file;

void give_back(std::vector<std::uint8_t>& file) {
    if (!g_file.empty() || file.capacity() <= g_file.capacity()) return;
    g_file.swap(file);
    g_file.clear();
}

// A GIF being shown: its file as far as it is read, and the animation's decoding.
struct Decoding {
    pc::DosFile source;  // open until the whole file is read
    std::size_t length = 0;
    std::vector<std::uint8_t> file;
    bool reading = false;  // the rest of the file is still to be read, in the adapter's steps
    GifBlocks blocks;
    GifFrameDecoder decoder;
    std::shared_ptr<pc::Animation> animation;
    GifCacheKey key;
};

std::unique_ptr<Decoding> g_decoding;

void end_decoding() {
    if (g_decoding == nullptr) return;
    give_back(g_decoding->file);
    g_decoding.reset();
}

// Reads on up to upto bytes of the file (the buffer holds room for all of it); false when the
// file ended sooner or could not be read.
bool read_to(Decoding& d, std::size_t upto) {
    const std::size_t at = d.file.size();
    const std::size_t want = std::min(upto, d.length) - std::min(at, upto);
    d.file.resize(at + want);
    const std::size_t got = d.source.read(d.file.data() + at, want);
    d.file.resize(at + got);
    return got == want;
}

void keep_decoded(const Decoding& d) {
    if (d.animation->frames.size() >= 2)
        keep_gif(d.key, CachedGif{d.animation, d.decoder.palette(), d.decoder.result()});
}

// The rest of the file, a piece a step; once it is all in, every frame's blocks, and the decoding
// of the frames begins anew (the first frame, decoded again, comes out as it showed). A file that
// turns out not to play keeps its first frame up as a still.
bool read_step(Decoding& d) {
    if (read_to(d, d.file.size() + kReadStepBytes) && d.file.size() < d.length) return true;
    d.reading = false;
    (void)d.source.close();
    d.blocks = scan_gif(d.file, kMaxAnimationFrames + 1);
    pc::Animation& a = *d.animation;
    if (!gif_plays(d.blocks, a.width, a.height)) {
        a.frames.resize(1);
        pc::animation_frames_changed();
        return false;
    }
    std::vector<std::uint8_t> first = std::move(a.frames.front().indices);
    d.decoder.begin(d.file, d.blocks, a);
    a.frames.front().indices = std::move(first);
    pc::animation_frames_changed();
    return true;
}

// The adapter's decoder: the file's rest, then a frame a step; the shared palette loaded once
// every frame's colours are known (the first frame used only the global table's, whose places it
// keeps).
bool decode_step() {
    Decoding& d = *g_decoding;
    if (d.reading) return read_step(d);
    const bool palette_was_known = d.decoder.palette_known();
    const bool more = d.decoder.step(*d.animation);
    if (!palette_was_known && d.decoder.palette_known()) load_palette(d.decoder.palette());
    if (!more) {
        keep_decoded(d);
        end_decoding();  // d goes: nothing below may use it
    }
    pc::animation_frames_changed();
    return more;
}

void decoding_stopped() { end_decoding(); }

int result_code(GifResult result) { return result == GifResult::Complete ? 0 : -2; }

// Draws the first frame where the frames go, with the palette: what played before stops, and
// its decoding with it.
void draw_first(const Picture& palette, const pc::Animation& animation) {
    Picture first;
    first.width = animation.width;
    first.height = animation.height;
    first.indices = animation.frames.front().indices;
    load_palette(palette);
    draw_at(first, animation.x, animation.y);
}

// Hands the decoding to the adapter; fewer than two frames stay as a still.
void start(std::unique_ptr<Decoding> d) {
    const std::shared_ptr<const pc::Animation> animation = d->animation;
    g_decoding = std::move(d);
    if (!pc::start_animation(animation, pc::AnimationDecoder{decode_step, decoding_stopped})) end_decoding();
}

int show_still(Decoding& d) {
    static Picture picture;
    picture.palette_size = 0;
    const GifResult result = decode_gif(d.file, picture);
    give_back(d.file);
    if (result == GifResult::Unreadable) return -1;
    load_palette(picture);
    draw_fitted(picture);
    return result_code(result);
}

// The whole file read: decodes the first frame (after every frame's colours, when it needs them),
// draws it, and leaves the other frames to the adapter's steps.
int play(std::unique_ptr<Decoding> d, const IndexedFit& fit) {
    d->animation = std::make_shared<pc::Animation>(pc::Animation{fit.x, fit.y, fit.width, fit.height, {}, 0});
    d->decoder.begin(d->file, d->blocks, *d->animation);
    bool more = true;
    while (more && d->decoder.frames_decoded() == 0) {
        pc::stop_point();
        more = d->decoder.step(*d->animation);
    }
    if (d->animation->frames.empty()) {
        give_back(d->file);
        return -1;
    }
    const int code = result_code(d->decoder.result());
    draw_first(d->decoder.palette(), *d->animation);
    if (!more) {
        keep_decoded(*d);
        pc::start_animation(d->animation, {});
        give_back(d->file);
        return code;
    }
    start(std::move(d));
    return code;
}

// Whether the first frame shows the same as an animation's first frame and as a still, so it can
// show before the rest of the file says which the file is: on the global table, with no
// transparent index, inside a logical screen of an acceptable size.
bool first_frame_alike(const GifBlocks& blocks) {
    const GifFrameBlock& f = blocks.frames.front();
    return f.table_entries == 0 && blocks.global_entries > 0 && f.transparent < 0 &&
           picture_size_ok(blocks.screen_w, blocks.screen_h) && f.left + f.width <= blocks.screen_w &&
           f.top + f.height <= blocks.screen_h;
}

// The opening bytes of a larger file, holding the first two frames' blocks: the first frame shows now, and
// the rest of the file is read in the adapter's steps.
int play_while_reading(std::unique_ptr<Decoding> d, const GifBlocks& first_two) {
    const IndexedFit fit = fit_indexed(static_cast<int>(first_two.screen_w), static_cast<int>(first_two.screen_h));
    d->animation = std::make_shared<pc::Animation>(pc::Animation{fit.x, fit.y, fit.width, fit.height, {}, 0});
    GifFrameDecoder first;
    first.begin(d->file, first_two, *d->animation);
    (void)first.step(*d->animation);
    if (d->animation->frames.empty()) {
        give_back(d->file);
        return -1;
    }
    draw_first(first.palette(), *d->animation);
    if (d->animation->frames.size() < 2) {
        give_back(d->file);
        return result_code(first.result());
    }
    d->reading = true;
    start(std::move(d));
    return 0;
}

void play_kept(const CachedGif& kept) {
    draw_first(kept.palette, *kept.animation);
    pc::start_animation(kept.animation, {});
}

}  // namespace

int show_gif(const char* path) {
    auto d = std::make_unique<Decoding>();
    if (!d->source.open(path)) return -1;
    d->key = GifCacheKey{path, pc::video_mode().number, d->source.length(), d->source.modified_ns()};
    if (const CachedGif* kept = find_cached_gif(d->key)) {
        play_kept(*kept);
        return result_code(kept->result);
    }
    if (d->source.length() > static_cast<std::uint64_t>(kMaxPictureFileBytes)) return -1;
    d->length = static_cast<std::size_t>(d->source.length());
    d->file = std::move(g_file);
    d->file.clear();
    d->file.reserve(d->length);
    for (std::size_t part = kFirstReadBytes; part < d->length; part *= 2) {
        if (!read_to(*d, part)) break;
        const GifBlocks first_two = scan_gif(d->file, 2);
        if (!first_two.readable) break;
        if (first_two.frames.size() < 2) continue;
        if (first_frame_alike(first_two)) return play_while_reading(std::move(d), first_two);
        break;
    }
    if (!read_to(*d, d->length)) {
        give_back(d->file);
        return -1;
    }
    (void)d->source.close();
    d->blocks = scan_gif(d->file, kMaxAnimationFrames + 1);
    long canvas_w = 0, canvas_h = 0;
    gif_canvas(d->blocks, canvas_w, canvas_h);
    const IndexedFit fit = fit_indexed(static_cast<int>(canvas_w), static_cast<int>(canvas_h));
    if (gif_plays(d->blocks, fit.width, fit.height)) return play(std::move(d), fit);
    return show_still(*d);
}

}  // namespace kit
