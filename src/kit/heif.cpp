// HEIC and AVIF pictures (their row in picture_types.cpp) through libheif, shown like the other
// photos in the direct-colour mode, upright and fitted: their header, drawing and check.
#include <string>
#include <vector>

#include "kit/check.h"
#include "kit/heif_decode.h"
#include "kit/kit.h"
#include "kit/picture.h"
#include "kit/picture_types.h"
#include "kit/true_colour.h"
#include "pc/video.h"

namespace kit {
namespace {

bool heif_shown(const HeifHeader& header) {
    return header.result == HeifHeaderResult::Ok && photo_size_ok(header.width, header.height);
}

}  // namespace

int heif_header(const char* path) {
    std::vector<std::uint8_t> bytes;
    if (path == nullptr || !read_file(path, bytes, photo_file_limit)) return -1;
    return heif_shown(heif_read_header(bytes)) ? 0 : -1;
}

int show_heif(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::DirectColour) return -1;
    TrueColourPicture picture;
    int result = 0;
    {
        std::vector<std::uint8_t> bytes;
        if (!read_file(path, bytes, photo_file_limit) || !heif_shown(heif_read_header(bytes))) return -1;
        std::string error;
        if (!heif_decode(bytes, picture, error)) result = -2;
    }
    draw_true_colour(picture);
    return result;
}

KitPictureCheck check_heif(const char* path) {
    std::vector<std::uint8_t> file;
    KitPictureCheck failure;
    if (!read_whole(path, photo_file_limit, file, failure)) return failure;
    const HeifHeader h = heif_read_header(file);
    const std::string name = h.name;
    switch (h.result) {
        case HeifHeaderResult::Ok: break;
        case HeifHeaderResult::Unknown: return verdict(kKitPictureDamaged, "not a HEIC, HEIF or AVIF file");
        case HeifHeaderResult::Damaged:
            return verdict(kKitPictureDamaged, "a " + name + " file that cannot be read (" + h.error + ")");
        case HeifHeaderResult::Unsupported:
            return verdict(kKitPictureRefused, "this system's libheif cannot decode " + name);
    }
    if (!photo_size_ok(h.width, h.height))
        return verdict(kKitPictureRefused, "a picture of " + size_text(h.width, h.height) + photo_limit_text());
    const int mode = photo_mode(nullptr);
    if (kit_test_mode(mode, 1) == 0) return not_on_offer(mode);
    TrueColourPicture picture;
    std::string error;
    if (!heif_decode(file, picture, error))
        return verdict(kKitPictureDamaged, "a " + name + " the decoder cannot read (" + error + ")");
    return ok();
}

}  // namespace kit
