// Judging a media file as show_file would take it, without putting anything on the screen.
#include "media/media_check.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/picture_types.h"
#include "media/show_file.h"
#include "pc/dos_file.h"

namespace {

MediaVerdict fault(std::string problem) { return {false, std::move(problem), {}}; }

std::string cannot_read(int error) { return std::string("cannot be read: ") + std::strerror(error); }

// Bytes show_file would read of a text file or screen: up to limit, false with errno when the file
// cannot be opened or read.
bool read_start(const char* path, std::size_t limit, std::size_t& got, int& error) {
    pc::DosFile file;
    if (!file.open(path)) {
        error = errno;
        return false;
    }
    std::vector<std::uint8_t> bytes(limit);
    got = file.read(bytes.data(), bytes.size());
    const bool failed = file.failed();
    error = failed ? errno : 0;
    file.close();
    return !failed;
}

MediaVerdict check_text_screen(const char* path, bool saved) {
    const std::size_t screen = kTextScreenBytes + (saved ? kSavedScreenHeaderBytes : 0);
    std::size_t got = 0;
    int error = 0;
    if (!read_start(path, screen, got, error)) return fault(cannot_read(error));
    if (got >= screen) return {};
    return fault(std::string(saved ? "a saved text screen" : "a text screen") + " of " + std::to_string(got) +
                 " bytes, shorter than a whole screen (" + std::to_string(screen) +
                 "): the cells past its end show what the screen before left there");
}

MediaVerdict check_text_file(const char* path) {
    std::size_t got = 0;
    int error = 0;
    if (!read_start(path, 1, got, error)) return fault(cannot_read(error));
    return {};
}

// What the kit will make of a picture: it decodes the whole file without drawing it.
MediaVerdict picture_verdict(const char* path) {
    const KitPictureCheck check = kit_check_picture(path);
    switch (check.verdict) {
        case kKitPictureOk: return {true, {}, check.warning};
        case kKitPictureUnknownType:
            return fault("a type QuizBell does not show (it shows " + kit_picture_extensions() +
                         " .BIN .BSV .ANS .ASC): shows nothing");
        case kKitPictureDamaged: return fault("damaged: " + check.reason);
        case kKitPictureRefused: return fault("refused: " + check.reason);
        case kKitPictureScaled: return fault(check.reason);
    }
    return fault(check.reason);
}

}  // namespace

MediaVerdict check_media_file(const char* path) {
    if (pc::dos_access_read(path) != 0) return fault(cannot_read(errno));
    switch (media_kind(path)) {
        case MediaKind::SavedScreen: return check_text_screen(path, true);
        case MediaKind::TextScreen: return check_text_screen(path, false);
        case MediaKind::TextFile: return check_text_file(path);
        case MediaKind::Picture: break;
    }
    return picture_verdict(path);
}
