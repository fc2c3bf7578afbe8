// True-colour pictures: PNG, JPEG, BMP and WebP through SDL2_image, in the direct-colour mode; and
// telling the picture types apart by name.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/photo.h"
#include "kit/photo_format.h"
#include "kit/picture.h"
#include "kit/sdl_decode.h"
#include "kit/true_colour.h"
#include "pc/dos_file.h"
#include "pc/video.h"

namespace kit {
namespace {

// Enough for the header of every format but a JPEG with much metadata before its frame header.
constexpr std::size_t kPhotoHeadBytes = 64 * 1024;

bool contains(const char* path, const char* extension) { return std::strstr(path, extension) != nullptr; }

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

KitPictureType kit_picture_type(const char* path) {
    using kit::contains;
    if (path == nullptr) return kKitNoPicture;
    if (contains(path, ".PCX")) return kKitPcx;
    if (contains(path, ".GIF")) return kKitGif;
    for (const char* extension : {".PNG", ".JPG", ".JPEG", ".BMP", ".WEBP"})
        if (contains(path, extension)) return kKitPhoto;
    return kKitNoPicture;
}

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
