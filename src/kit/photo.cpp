// True-colour pictures (their row in picture_types.cpp): PNG, JPEG, BMP and WebP through
// SDL2_image, in the direct-colour mode; their header, drawing and check.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "kit/check.h"
#include "kit/kit.h"
#include "kit/photo.h"
#include "kit/photo_format.h"
#include "kit/picture.h"
#include "kit/picture_types.h"
#include "kit/sdl_decode.h"
#include "kit/true_colour.h"
#include "pc/dos_file.h"
#include "pc/video.h"

namespace kit {
namespace {

// Enough for the header of every format but a JPEG with much metadata before its frame header.
constexpr std::size_t kPhotoHeadBytes = std::size_t{64} * 1024;

}  // namespace

PhotoFileHeader read_photo_file_header(const char* path) {
    PhotoFileHeader out;
    pc::DosFile file;
    if (!file.open(path)) return out;
    out.opened = true;
    out.length = static_cast<long>(std::min<std::uint64_t>(file.length(), LONG_MAX));
    std::vector<std::uint8_t> bytes(std::min(kPhotoHeadBytes, static_cast<std::size_t>(out.length)));
    out.read = file.read(bytes.data(), bytes.size()) == bytes.size();
    out.header = read_photo_header(bytes);
    if (out.read && out.header.result == PhotoHeaderResult::Short &&
        static_cast<std::size_t>(out.length) > bytes.size() && out.length <= kMaxPhotoFileBytes) {
        const std::size_t head = bytes.size();
        bytes.resize(static_cast<std::size_t>(out.length));
        out.read = file.read(bytes.data() + head, bytes.size() - head) == bytes.size() - head;
        out.header = read_photo_header(bytes);
    }
    return out;
}

bool photo_header_shown(const PhotoHeader& header) {
    return header.result == PhotoHeaderResult::Ok && photo_size_ok(header.width, header.height) &&
           sdl_reads(header.format);
}

int decode_photo_file(const char* path, TrueColourPicture& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!read_file(path, bytes, photo_file_limit)) {
        error = "cannot be read";
        return -1;
    }
    const PhotoHeader header = read_photo_header(bytes);
    if (!photo_header_shown(header)) {
        error = "header refused";
        return -1;
    }
    return sdl_decode_photo(bytes, header.format, out, error) ? 0 : -2;
}

}  // namespace kit

int kit::photo_mode(const std::uint8_t*) { return kKitTrueColour; }

int kit_photo_header(const char* path) {
    if (path == nullptr) return -1;
    const kit::PhotoFileHeader file = kit::read_photo_file_header(path);
    return file.read && file.length <= kit::kMaxPhotoFileBytes && kit::photo_header_shown(file.header) ? 0 : -1;
}

int kit_show_photo(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::DirectColour) return -1;
    kit::TrueColourPicture picture;
    std::string error;
    const int result = kit::decode_photo_file(path, picture, error);
    if (result == -1) return -1;
    kit::draw_true_colour(picture);
    return result;
}

KitPictureCheck kit::check_photo(const char* path) {
    std::vector<std::uint8_t> file;
    KitPictureCheck failure;
    if (!read_whole(path, photo_file_limit, file, failure)) return failure;
    const PhotoHeader h = read_photo_header(file);
    const std::string name = photo_format_name(h.format);
    switch (h.result) {
        case PhotoHeaderResult::Ok: break;
        case PhotoHeaderResult::Unknown: return verdict(kKitPictureDamaged, "not a PNG, JPEG, BMP or WebP file");
        case PhotoHeaderResult::Short: return verdict(kKitPictureDamaged, "a " + name + " that ends inside its header");
        case PhotoHeaderResult::Damaged: return verdict(kKitPictureDamaged, "a " + name + " with a broken header");
        case PhotoHeaderResult::Animated: return verdict(kKitPictureRefused, "an animated WebP, which is not shown");
    }
    if (!photo_size_ok(h.width, h.height))
        return verdict(kKitPictureRefused, "a picture of " + size_text(h.width, h.height) + photo_limit_text());
    if (!sdl_reads(h.format)) return verdict(kKitPictureRefused, "this system's SDL2_image cannot read " + name);
    const int mode = photo_mode(nullptr);
    if (kit_test_mode(mode, 1) == 0) return not_on_offer(mode);

    TrueColourPicture picture;
    std::string error;
    if (!sdl_decode_photo(file, h.format, picture, error))
        return verdict(kKitPictureDamaged, "a " + name + " the decoder cannot read (" + error + ")");
    if (h.format == PhotoFormat::Jpeg && !jpeg_is_whole(file))
        return verdict(kKitPictureDamaged, "a JPEG that ends early (its missing part shows grey)");
    return ok();
}
