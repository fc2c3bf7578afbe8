// Checking a picture file before the show: decoded whole, nothing drawn.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "kit/gif_animation.h"
#include "kit/gif_format.h"
#include "kit/kit.h"
#include "kit/mode_table.h"
#include "kit/pcx_format.h"
#include "kit/photo_format.h"
#include "kit/picture.h"
#include "kit/sdl_decode.h"

namespace {

using kit::FileRead;

KitPictureCheck verdict(KitPictureVerdict v, std::string reason) { return KitPictureCheck{v, std::move(reason)}; }
KitPictureCheck ok() { return KitPictureCheck{}; }

std::string size_text(long width, long height) { return std::to_string(width) + " x " + std::to_string(height); }
// The sizes a true-colour picture may have: "8192 a side, 8192 x 6144 in all".
const std::string kPhotoLimitText = ", larger than the kit shows (" + std::to_string(kit::kMaxPhotoSide) + " a side, " +
                                    size_text(kit::kMaxPhotoSide, kit::kMaxPhotoPixels / kit::kMaxPhotoSide) +
                                    " in all)";
std::string megabytes(long bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

// Reads the whole file, or says why it cannot be shown.
bool read_whole(const char* path, kit::FileLimit limit_for, std::vector<std::uint8_t>& bytes,
                KitPictureCheck& failure) {
    const kit::FileStatus status = kit::read_file_status(path, bytes, limit_for);
    switch (status.result) {
        case FileRead::Ok: return true;
        case FileRead::CannotOpen:
            failure = verdict(kKitPictureDamaged, std::string("cannot be opened: ") + std::strerror(status.error));
            break;
        case FileRead::TooLarge:
            failure =
                verdict(kKitPictureRefused, "a file of " + megabytes(status.length) + ", larger than the kit reads");
            break;
        case FileRead::CannotRead: failure = verdict(kKitPictureDamaged, "cannot be read"); break;
    }
    return false;
}

// The mode's own name for messages: "640 x 480".
std::string mode_size(int number) {
    const kit::ModeInfo* mode = kit::find_mode(number);
    return mode == nullptr ? std::string("?") : size_text(mode->width, mode->height);
}

KitPictureCheck not_on_offer(int mode) {
    return verdict(kKitPictureRefused, "needs the SVGA mode " + mode_size(mode) +
                                           (mode == kKitTrueColour ? " in true colour" : "") +
                                           ", and the SVGA modes are off");
}

KitPictureCheck check_pcx(const char* path) {
    std::vector<std::uint8_t> file;
    KitPictureCheck failure;
    if (!read_whole(path, kit::pcx_file_limit, file, failure)) return failure;
    if (file.size() < kPcxHeaderBytes || file[0] != kit::kPcxMaker)
        return verdict(kKitPictureDamaged, "not a PCX file");
    const kit::PcxHeader h = kit::parse_pcx_header(file.data());
    const bool true_colour = kit::pcx_is_true_colour(h);
    if (!true_colour && kit::pcx_colours(h) == 0)
        return verdict(kKitPictureRefused, std::to_string(h.bits_per_pixel) + " bits in " + std::to_string(h.planes) +
                                               " planes, a layout the kit does not show");
    const int mode = kit_pcx_mode(file.data());
    if (mode < 0)
        return verdict(kKitPictureRefused, "a picture of " + size_text(h.width(), h.height()) +
                                               (true_colour ? kPhotoLimitText : ", larger than any mode (1024 x 768)"));
    if (kit_test_mode(mode, 1) == 0) return not_on_offer(mode);
    if (h.encoding != 0 && h.encoding != 1) return verdict(kKitPictureDamaged, "an unknown encoding");
    if (!(true_colour ? kit::pcx_true_colour_decodable(h) : kit::pcx_decodable(h)))
        return verdict(kKitPictureDamaged, "scan lines too short for its width");
    bool complete = false;
    if (true_colour) {
        kit::TrueColourPicture picture;
        complete = kit::decode_pcx_true_colour(file, h, picture);
    } else {
        kit::Picture picture;
        complete = kit::decode_pcx(file, h, picture);
        if (complete && h.bits_per_pixel == 8 && picture.palette_size == 0)
            return verdict(kKitPictureDamaged, "no 256-colour palette at its end: shown in the default colours");
    }
    return complete ? ok() : verdict(kKitPictureDamaged, "the picture data ends early");
}

KitPictureCheck check_gif(const char* path) {
    std::vector<std::uint8_t> file;
    KitPictureCheck failure;
    if (!read_whole(path, kit::indexed_file_limit, file, failure)) return failure;
    // As show_file shows GIF pictures: in 640 x 480 when the SVGA modes are on, else in 320 x 200.
    const int mode = kit_test_mode(kKitSvga640, 1) != 0 ? kKitSvga640 : kKitVga256;
    const kit::ModeInfo& screen = *kit::find_mode(mode);
    const kit::GifBlocks blocks = kit::scan_gif(file, kit::kMaxAnimationFrames + 1);
    if (!blocks.readable || blocks.frames.empty())
        return verdict(kKitPictureDamaged, "not a GIF file, or no picture in it");

    long width = 0, height = 0;
    if (blocks.frames.size() == 1) {
        kit::Picture picture;
        if (kit::decode_gif(file, picture) != kit::GifResult::Complete)
            return verdict(kKitPictureDamaged, "the picture data ends early or is broken");
        width = picture.width;
        height = picture.height;
    } else {
        kit::gif_canvas(blocks, width, height);
        const kit::IndexedFit fit =
            kit::fit_indexed(static_cast<int>(width), static_cast<int>(height), screen.width, screen.height);
        if (!kit::gif_plays(blocks, fit.width, fit.height))
            return verdict(kKitPictureRefused,
                           std::to_string(blocks.frames.size()) +
                               (blocks.frames.size() > kit::kMaxAnimationFrames ? " frames or more" : " frames") +
                               ": too many to play, only the first is shown");
        pc::Animation animation{fit.x, fit.y, fit.width, fit.height, {}, 0};
        kit::Picture palette;
        const kit::GifResult result = kit::decode_gif_animation(file, blocks, animation, palette);
        if (result != kit::GifResult::Complete)
            return verdict(kKitPictureDamaged,
                           "cut short or broken at frame " + std::to_string(animation.frames.size()));
    }
    if (width > screen.width || height > screen.height) {
        const kit::IndexedFit fit =
            kit::fit_indexed(static_cast<int>(width), static_cast<int>(height), screen.width, screen.height);
        return verdict(kKitPictureScaled, "a picture of " + size_text(width, height) + ", shown scaled down to " +
                                              size_text(fit.width, fit.height) + " in the " + mode_size(mode) +
                                              " mode");
    }
    return ok();
}

KitPictureCheck check_photo(const char* path) {
    std::vector<std::uint8_t> file;
    KitPictureCheck failure;
    if (!read_whole(path, kit::photo_file_limit, file, failure)) return failure;
    const kit::PhotoHeader h = kit::read_photo_header(file);
    const std::string name = kit::photo_format_name(h.format);
    switch (h.result) {
        case kit::PhotoHeaderResult::Ok: break;
        case kit::PhotoHeaderResult::Unknown: return verdict(kKitPictureDamaged, "not a PNG, JPEG, BMP or WebP file");
        case kit::PhotoHeaderResult::Short:
            return verdict(kKitPictureDamaged, "a " + name + " that ends inside its header");
        case kit::PhotoHeaderResult::Damaged: return verdict(kKitPictureDamaged, "a " + name + " with a broken header");
        case kit::PhotoHeaderResult::Animated:
            return verdict(kKitPictureRefused, "an animated WebP, which is not shown");
    }
    if (!kit::photo_size_ok(h.width, h.height))
        return verdict(kKitPictureRefused, "a picture of " + size_text(h.width, h.height) + kPhotoLimitText);
    if (!kit::sdl_reads(h.format)) return verdict(kKitPictureRefused, "this system's SDL2_image cannot read " + name);
    if (kit_test_mode(kKitTrueColour, 1) == 0) return not_on_offer(kKitTrueColour);

    kit::TrueColourPicture picture;
    std::string error;
    if (!kit::sdl_decode_photo(file, h.format, picture, error))
        return verdict(kKitPictureDamaged, "a " + name + " the decoder cannot read (" + error + ")");
    if (h.format == kit::PhotoFormat::Jpeg && !kit::jpeg_is_whole(file))
        return verdict(kKitPictureDamaged, "a JPEG that ends early (its missing part shows grey)");
    return ok();
}

}  // namespace

KitPictureCheck kit_check_picture(const char* path) {
    switch (kit_picture_type(path)) {
        case kKitPcx: return check_pcx(path);
        case kKitGif: return check_gif(path);
        case kKitPhoto: return check_photo(path);
        case kKitNoPicture: break;
    }
    return verdict(kKitPictureUnknownType, "no picture type in its name (.PCX .GIF .PNG .JPG .JPEG .BMP .WEBP)");
}
