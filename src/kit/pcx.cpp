// PCX pictures (their row in picture_types.cpp): the header, the mode that suits it, drawing and
// the check. Every layout goes through the
// kit's own checked decoder (kit/pcx_format): it reads every layout the kit shows, takes the
// palette from its place at the end of the file, and decodes a 640 x 480 256-colour picture in
// about half the time SDL2_image's reader takes, or less (bench/bench_pcx_decode.cpp).
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "kit/check.h"
#include "kit/kit.h"
#include "kit/mode_table.h"
#include "kit/pcx_format.h"
#include "kit/picture.h"
#include "kit/picture_types.h"
#include "kit/true_colour.h"
#include "pc/dos_file.h"
#include "pc/video.h"

int kit_pcx_header(const char* path, std::uint8_t* header) {
    if (path == nullptr || header == nullptr) return -1;
    pc::DosFile file;
    if (!file.open(path)) return -1;
    std::uint8_t bytes[kPcxHeaderBytes];
    if (file.read(bytes, kPcxHeaderBytes) != kPcxHeaderBytes) return -1;
    std::memcpy(header, bytes, kPcxHeaderBytes);
    return bytes[0] == kit::kPcxMaker ? 0 : -1;
}

int kit_pcx_mode(const std::uint8_t* header) {
    if (header == nullptr || header[0] != kit::kPcxMaker) return -1;
    const kit::PcxHeader h = kit::parse_pcx_header(header);
    // A true-colour picture is shown as the photos are, in the 4:3 direct-colour mode.
    if (kit::pcx_is_true_colour(h)) return kit::photo_size_ok(h.width(), h.height()) ? kKitTrueColour : -1;
    const int colours = kit::pcx_colours(h);
    if (colours == 0 || h.width() < 1 || h.height() < 1) return -1;
    // An SVGA mode is chosen only for a picture that no standard mode can show: a 16-colour
    // 640 x 400 picture belongs in the VGA's 640 x 480 mode, not in SVGA's 640 x 400, which
    // would leave it unshown whenever SVGA is off.
    int best = -1;
    bool best_svga = true;
    long best_pixels = std::numeric_limits<long>::max();
    int best_colours = 0;
    for (const kit::ModeInfo& mode : kit::mode_table()) {
        if (mode.kind != pc::ModeKind::Graphics || mode.colours < colours) continue;
        if (mode.width < h.width() || mode.height < h.height()) continue;
        const long pixels = static_cast<long>(mode.width) * mode.height;
        const bool better = best < 0 || (best_svga && !mode.svga) ||
                            (best_svga == mode.svga &&
                             (pixels < best_pixels || (pixels == best_pixels && mode.colours < best_colours)));
        if (better) {
            best = mode.number;
            best_svga = mode.svga;
            best_pixels = pixels;
            best_colours = mode.colours;
        }
    }
    return best;
}

namespace {

int show_true_colour(std::span<const std::uint8_t> file, const kit::PcxHeader& h) {
    if (pc::video_mode().kind != pc::ModeKind::DirectColour || !kit::pcx_true_colour_decodable(h)) return -1;
    kit::TrueColourPicture picture;
    const bool complete = kit::decode_pcx_true_colour(file, h, picture);
    kit::draw_true_colour(picture);
    return complete ? 0 : -2;
}

int show_indexed(std::span<const std::uint8_t> file, const kit::PcxHeader& h) {
    if (pc::video_mode().kind != pc::ModeKind::Graphics || !kit::pcx_decodable(h)) return -1;
    static kit::Picture picture;
    // A damaged file is shown as far as it goes.
    const bool complete = kit::decode_pcx(file, h, picture);
    kit::load_palette(picture);
    kit::draw_at(picture, h.xmin, h.ymin);
    return complete ? 0 : -2;
}

}  // namespace

int kit_show_pcx(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind == pc::ModeKind::Text) return -1;
    // Kept between calls: a fresh buffer the size of a picture costs page faults on every call.
    static std::vector<std::uint8_t> file;
    int result = -1;
    if (kit::read_file(path, file, kit::pcx_file_limit) && file.size() >= kPcxHeaderBytes &&
        file[0] == kit::kPcxMaker) {
        const kit::PcxHeader h = kit::parse_pcx_header(file.data());
        result = kit::pcx_is_true_colour(h) ? show_true_colour(file, h) : show_indexed(file, h);
    }
    kit::release_if_large(file);
    return result;
}

KitPictureCheck kit::check_pcx(const char* path) {
    std::vector<std::uint8_t> file;
    KitPictureCheck failure;
    if (!read_whole(path, pcx_file_limit, file, failure)) return failure;
    if (file.size() < kPcxHeaderBytes || file[0] != kPcxMaker) return verdict(kKitPictureDamaged, "not a PCX file");
    const PcxHeader h = parse_pcx_header(file.data());
    const bool true_colour = pcx_is_true_colour(h);
    if (!true_colour && pcx_colours(h) == 0)
        return verdict(kKitPictureRefused, std::to_string(h.bits_per_pixel) + " bits in " + std::to_string(h.planes) +
                                               " planes, a layout the kit does not show");
    const int mode = kit_pcx_mode(file.data());
    if (mode < 0)
        return verdict(kKitPictureRefused,
                       "a picture of " + size_text(h.width(), h.height()) +
                           (true_colour ? photo_limit_text() : ", larger than any mode (1024 x 768)"));
    if (kit_test_mode(mode, 1) == 0) return not_on_offer(mode);
    if (h.encoding != 0 && h.encoding != 1) return verdict(kKitPictureDamaged, "an unknown encoding");
    if (!(true_colour ? pcx_true_colour_decodable(h) : pcx_decodable(h)))
        return verdict(kKitPictureDamaged, "scan lines too short for its width");
    bool complete = false;
    if (true_colour) {
        TrueColourPicture picture;
        complete = decode_pcx_true_colour(file, h, picture);
    } else {
        Picture picture;
        complete = decode_pcx(file, h, picture);
        if (complete && h.bits_per_pixel == 8 && picture.palette_size == 0)
            return verdict(kKitPictureDamaged, "no 256-colour palette at its end: shown in the default colours");
    }
    return complete ? ok() : verdict(kKitPictureDamaged, "the picture data ends early");
}
