// Checking a picture file before the show, through its type's row; and what the types' checks share.
#include "kit/check.h"

#include <cstring>

#include "kit/mode_table.h"
#include "kit/picture_types.h"
#include "pc/video.h"

namespace kit {
namespace {

std::string megabytes(long bytes) { return std::to_string(bytes / (1024L * 1024)) + " MB"; }

}  // namespace

std::string size_text(long width, long height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string photo_limit_text() {
    return ", larger than the kit shows (" + std::to_string(kMaxPhotoSide) + " a side, " +
           size_text(kMaxPhotoSide, kMaxPhotoPixels / kMaxPhotoSide) + " in all)";
}

bool read_whole(const char* path, FileLimit limit_for, std::vector<std::uint8_t>& bytes, KitPictureCheck& failure) {
    const FileStatus status = read_file_status(path, bytes, limit_for);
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

std::string mode_size(int number) {
    const ModeInfo* mode = find_mode(number);
    return mode == nullptr ? std::string("?") : size_text(mode->width, mode->height);
}

KitPictureCheck not_on_offer(int mode) {
    const ModeInfo* info = find_mode(mode);
    const bool direct_colour = info != nullptr && info->kind == pc::ModeKind::DirectColour;
    return verdict(kKitPictureRefused, "needs the SVGA mode " + mode_size(mode) +
                                           (direct_colour ? " in true colour" : "") + ", and the SVGA modes are off");
}

}  // namespace kit

KitPictureCheck kit_check_picture(const char* path) {
    const KitPictureType* type = kit_picture_type(path);
    if (type != nullptr) return type->check(path);
    return kit::verdict(kKitPictureUnknownType, "no picture type in its name (" + kit_picture_extensions() + ")");
}
