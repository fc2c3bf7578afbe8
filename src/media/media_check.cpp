// Judging a media file as show_file would take it, without putting anything on the screen.
#include "media/media_check.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "media/show_file.h"
#include "pc/dos_file.h"

namespace {

constexpr int kPictureVideoPages = 1;  // as show_file asks

MediaVerdict fault(std::string problem) { return {false, std::move(problem)}; }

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
    return fault(std::string(saved ? "a saved text screen" : "a text screen") + " of " +
                 std::to_string(got) + " bytes, shorter than a whole screen (" + std::to_string(screen) +
                 "): the cells past its end show what the screen before left there");
}

MediaVerdict check_text_file(const char* path) {
    std::size_t got = 0;
    int error = 0;
    if (!read_start(path, 1, got, error)) return fault(cannot_read(error));
    return {};
}

// What the kit will make of a picture. It stands in for the kit's own check (a decode that draws
// nothing) until the kit has one: only what the mode choice tells is judged here, so a damaged
// picture or a GIF that will be scaled is not caught yet.
MediaVerdict picture_verdict(const char* path) {
    if (std::strstr(path, ".PCX") != nullptr) {
        std::uint8_t header[kPcxHeaderBytes] = {};
        if (kit_pcx_header(path, header) != 0) return fault("no PCX picture (it does not begin as one): shows nothing");
        const int mode = kit_pcx_mode(header);
        if (mode < 0) return fault("a PCX picture of a size or colour layout no video mode shows: shows nothing");
        if (kit_test_mode(mode, kPictureVideoPages) == 0)
            return fault("needs video mode " + std::to_string(mode) +
                         (mode >= kKitFirstSvgaMode ? ", an SVGA mode, which SVGA = NO turns off" : ", which is not available") +
                         ": shows nothing");
        return {};
    }
    if (std::strstr(path, ".GIF") != nullptr) return {};
    return fault("a type QuizBell does not show (it shows .PCX .GIF .BIN .BSV .ANS .ASC): shows nothing");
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
