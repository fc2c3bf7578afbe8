// GIF pictures (their row in picture_types.cpp): their mode, their display (gif_play.h) and the
// check.
#include <string>
#include <vector>

#include "kit/check.h"
#include "kit/gif_animation.h"
#include "kit/gif_format.h"
#include "kit/gif_play.h"
#include "kit/kit.h"
#include "kit/mode_table.h"
#include "kit/picture.h"
#include "kit/picture_types.h"
#include "pc/video.h"

int kit::gif_mode(const std::uint8_t*) { return kit_test_mode(kKitSvga640, 1) != 0 ? kKitSvga640 : kKitVga256; }

int kit_show_gif(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::Graphics) return -1;
    return kit::show_gif(path);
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
