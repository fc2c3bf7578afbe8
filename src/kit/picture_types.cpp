// The table of picture types. Each row is one type; fuzz/targets.cmake reads the line
// `.fuzz_target = "NAME",` of each row, so keep that field on a line of its own.
#include "kit/picture_types.h"

#include <cstring>

namespace {

constexpr const char* kPcxExtensions[] = {".PCX"};
constexpr const char* kGifExtensions[] = {".GIF"};
// PNG, JPEG, BMP and WebP: which of them a file is, its first bytes say.
constexpr const char* kPhotoExtensions[] = {".PNG", ".JPG", ".JPEG", ".BMP", ".WEBP"};
// HEIF files: HEIC as phones write them, AVIF.
constexpr const char* kHeifExtensions[] = {".HEIC", ".HEIF", ".AVIF"};

constexpr KitPictureType kTypes[] = {
    {
        .extensions = kPcxExtensions,
        .read_header = kit_pcx_header,
        .mode = kit_pcx_mode,
        .header_ok = nullptr,
        .show = kit_show_pcx,
        .check = kit::check_pcx,
        .fuzz_target = "pcx",
    },
    {
        .extensions = kGifExtensions,
        .read_header = nullptr,
        .mode = kit::gif_mode,
        .header_ok = nullptr,
        .show = kit_show_gif,
        .check = kit::check_gif,
        .fuzz_target = "gif",
    },
    {
        .extensions = kPhotoExtensions,
        .read_header = nullptr,
        .mode = kit::photo_mode,
        .header_ok = kit_photo_header,
        .show = kit_show_photo,
        .check = kit::check_photo,
        .fuzz_target = "photo",
    },
    {
        .extensions = kHeifExtensions,
        .read_header = nullptr,
        .mode = kit::photo_mode,
        .header_ok = kit::heif_header,
        .show = kit::show_heif,
        .check = kit::check_heif,
        .fuzz_target = "heif",
    },
};

}  // namespace

std::span<const KitPictureType> kit_picture_types() { return kTypes; }

const KitPictureType* kit_picture_type(const char* path) {
    if (path == nullptr) return nullptr;
    for (const KitPictureType& type : kTypes)
        for (const char* extension : type.extensions)
            if (std::strstr(path, extension) != nullptr) return &type;
    return nullptr;
}

std::string kit_picture_extensions() {
    std::string text;
    for (const KitPictureType& type : kTypes)
        for (const char* extension : type.extensions) text += (text.empty() ? "" : " ") + std::string(extension);
    return text;
}
