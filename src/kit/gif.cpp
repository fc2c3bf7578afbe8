// GIF pictures: centred and scaled to fit the current mode; the first frame as a still, or every
// frame played by the adapter.
#include <utility>
#include <vector>

#include "kit/gif_animation.h"
#include "kit/gif_format.h"
#include "kit/kit.h"
#include "kit/picture.h"
#include "pc/animation.h"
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

// Draws the first frame where the frames go, then hands them to the adapter.
int play(std::span<const std::uint8_t> file, const kit::GifBlocks& blocks, const kit::IndexedFit& fit) {
    pc::Animation animation{fit.x, fit.y, fit.width, fit.height, {}, 0};
    kit::Picture palette;
    const kit::GifResult result = kit::decode_gif_animation(file, blocks, animation, palette);
    if (result == kit::GifResult::Unreadable) return -1;
    kit::Picture first;
    first.width = fit.width;
    first.height = fit.height;
    first.indices = animation.frames.front().indices;
    kit::load_palette(palette);
    kit::draw_at(first, fit.x, fit.y);
    pc::start_animation(std::move(animation));  // one frame decoded: it stays as a still
    return result == kit::GifResult::Complete ? 0 : -2;
}

}  // namespace

int kit_show_gif(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::Graphics) return -1;
    // Kept between calls: a fresh buffer the size of a picture costs page faults on every call.
    static std::vector<std::uint8_t> file;
    if (!kit::read_file(path, file)) return -1;
    const kit::GifBlocks blocks = kit::scan_gif(file, kit::kMaxAnimationFrames + 1);
    long canvas_w = 0, canvas_h = 0;
    kit::gif_canvas(blocks, canvas_w, canvas_h);
    const kit::IndexedFit fit = kit::fit_indexed(static_cast<int>(canvas_w), static_cast<int>(canvas_h));
    if (kit::gif_plays(blocks, fit.width, fit.height)) return play(file, blocks, fit);
    return show_still(file);
}
