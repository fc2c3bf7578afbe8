// GIF pictures (their row in picture_types.cpp): their mode; centred and scaled to fit it, the
// first frame as a still, or every frame played by the adapter; and the check.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/check.h"
#include "kit/gif_animation.h"
#include "kit/gif_cache.h"
#include "kit/gif_format.h"
#include "kit/kit.h"
#include "kit/mode_table.h"
#include "kit/picture.h"
#include "kit/picture_types.h"
#include "pc/animation.h"
#include "pc/dos_file.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

int show_still(std::span<const std::uint8_t> file) {
    static kit::Picture picture;
    picture.palette_size = 0;
    const kit::GifResult result = kit::decode_gif(file, picture);
    if (result == kit::GifResult::Unreadable) return -1;
    kit::load_palette(picture);
    kit::draw_fitted(picture);
    return result == kit::GifResult::Complete ? 0 : -2;
}

// An animation whose later frames are decoded while it plays: its file, and how far it got.
struct Decoding {
    std::vector<std::uint8_t> file;
    kit::GifBlocks blocks;
    kit::GifFrameDecoder decoder;
    std::shared_ptr<pc::Animation> animation;
    kit::GifCacheKey key;
};

std::unique_ptr<Decoding> g_decoding;

// The buffer files are read into, kept between calls: a fresh buffer the size of a picture costs
// page faults on every call. An animation takes it along while its frames are decoded, and gives
// it back when it is done or stopped.
std::vector<std::uint8_t> g_file;

void give_back(std::vector<std::uint8_t>& file) {
    if (!g_file.empty() || file.capacity() <= g_file.capacity()) return;
    g_file.swap(file);
    g_file.clear();
}

void end_decoding() {
    if (g_decoding == nullptr) return;
    give_back(g_decoding->file);
    g_decoding.reset();
}

void keep_decoded(const Decoding& d) {
    if (d.animation->frames.size() >= 2)
        kit::keep_gif(d.key, kit::CachedGif{d.animation, d.decoder.palette(), d.decoder.result()});
}

// The adapter's decoder: a frame a step; the shared palette loaded once every frame's colours
// are known (the first frame used only the global table's, whose places it keeps).
bool decode_step() {
    Decoding& d = *g_decoding;
    const bool palette_was_known = d.decoder.palette_known();
    const bool more = d.decoder.step(*d.animation);
    if (!palette_was_known && d.decoder.palette_known()) kit::load_palette(d.decoder.palette());
    if (!more) {
        keep_decoded(d);
        end_decoding();  // d goes: nothing below may use it
    }
    pc::animation_frames_changed();
    return more;
}

void decoding_stopped() { end_decoding(); }

int result_code(kit::GifResult result) { return result == kit::GifResult::Complete ? 0 : -2; }

// Draws the first frame where the frames go, with the palette: what played before stops, and
// its decoding with it.
void draw_first(const kit::Picture& palette, const pc::Animation& animation) {
    kit::Picture first;
    first.width = animation.width;
    first.height = animation.height;
    first.indices = animation.frames.front().indices;
    kit::load_palette(palette);
    kit::draw_at(first, animation.x, animation.y);
}

// Decodes the first frame (after every frame's colours, when it needs them), draws it, and leaves
// the other frames to the adapter's steps. With fewer than two frames it stays as a still.
int play(std::vector<std::uint8_t>& file, const kit::GifBlocks& blocks, const kit::IndexedFit& fit,
         const kit::GifCacheKey& key) {
    auto d = std::make_unique<Decoding>();
    d->file = std::move(file);
    d->blocks = blocks;
    d->key = key;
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
    const std::shared_ptr<const pc::Animation> animation = d->animation;
    draw_first(d->decoder.palette(), *animation);
    if (!more) {
        keep_decoded(*d);
        give_back(d->file);
        pc::start_animation(animation, {});
        return code;
    }
    g_decoding = std::move(d);
    if (!pc::start_animation(animation, pc::AnimationDecoder{decode_step, decoding_stopped})) end_decoding();
    return code;
}

void play_kept(const kit::CachedGif& kept) {
    draw_first(kept.palette, *kept.animation);
    pc::start_animation(kept.animation, {});
}

}  // namespace

int kit::gif_mode(const std::uint8_t*) { return kit_test_mode(kKitSvga640, 1) != 0 ? kKitSvga640 : kKitVga256; }

int kit_show_gif(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::Graphics) return -1;
    pc::DosFile opened;
    if (!opened.open(path)) return -1;
    const kit::GifCacheKey key{path, pc::video_mode().number, opened.length(), opened.modified_ns()};
    if (const kit::CachedGif* kept = kit::find_cached_gif(key)) {
        play_kept(*kept);
        return result_code(kept->result);
    }
    std::vector<std::uint8_t>& file = g_file;
    if (kit::read_open_file(opened, file, kit::indexed_file_limit).result != kit::FileRead::Ok) return -1;
    opened.close();
    const kit::GifBlocks blocks = kit::scan_gif(file, kit::kMaxAnimationFrames + 1);
    long canvas_w = 0, canvas_h = 0;
    kit::gif_canvas(blocks, canvas_w, canvas_h);
    const kit::IndexedFit fit = kit::fit_indexed(static_cast<int>(canvas_w), static_cast<int>(canvas_h));
    if (kit::gif_plays(blocks, fit.width, fit.height)) return play(file, blocks, fit, key);
    return show_still(file);
}

KitPictureCheck kit::check_gif(const char* path) {
    std::vector<std::uint8_t> file;
    KitPictureCheck failure;
    if (!read_whole(path, indexed_file_limit, file, failure)) return failure;
    const int mode = gif_mode(nullptr);
    const ModeInfo& screen = *find_mode(mode);
    const GifBlocks blocks = scan_gif(file, kMaxAnimationFrames + 1);
    if (!blocks.readable || blocks.frames.empty())
        return verdict(kKitPictureDamaged, "not a GIF file, or no picture in it");

    long width = 0, height = 0;
    if (blocks.frames.size() == 1) {
        Picture picture;
        if (decode_gif(file, picture) != GifResult::Complete)
            return verdict(kKitPictureDamaged, "the picture data ends early or is broken");
        width = picture.width;
        height = picture.height;
    } else {
        gif_canvas(blocks, width, height);
        const IndexedFit fit =
            fit_indexed(static_cast<int>(width), static_cast<int>(height), screen.width, screen.height);
        if (!gif_plays(blocks, fit.width, fit.height))
            return verdict(kKitPictureRefused,
                           std::to_string(blocks.frames.size()) +
                               (blocks.frames.size() > kMaxAnimationFrames ? " frames or more" : " frames") +
                               ": too many to play, only the first is shown");
        pc::Animation animation{fit.x, fit.y, fit.width, fit.height, {}, 0};
        Picture palette;
        const GifResult result = decode_gif_animation(file, blocks, animation, palette);
        if (result != GifResult::Complete)
            return verdict(kKitPictureDamaged,
                           "cut short or broken at frame " + std::to_string(animation.frames.size()));
    }
    if (width > screen.width || height > screen.height) {
        const IndexedFit fit =
            fit_indexed(static_cast<int>(width), static_cast<int>(height), screen.width, screen.height);
        return verdict(kKitPictureScaled, "a picture of " + size_text(width, height) + ", shown scaled down to " +
                                              size_text(fit.width, fit.height) + " in the " + mode_size(mode) +
                                              " mode");
    }
    return ok();
}
