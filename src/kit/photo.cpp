// True-colour pictures (their row in picture_types.cpp): PNG and BMP through SDL2_image, JPEG
// through libjpeg-turbo at the size it is shown, WebP through libwebp (SDL2_image when it is
// translucent), in the direct-colour mode, turned upright as their EXIF orientation says; their
// header, drawing and check.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kit/check.h"
#include "kit/jpeg_decode.h"
#include "kit/kit.h"
#include "kit/mode_table.h"
#include "kit/photo.h"
#include "kit/photo_format.h"
#include "kit/photo_orient.h"
#include "kit/picture.h"
#include "kit/picture_types.h"
#include "kit/sdl_decode.h"
#include "kit/true_colour.h"
#include "kit/webp_decode.h"
#include "pc/clock.h"
#include "pc/dos_file.h"
#include "pc/video.h"

namespace kit {
namespace {

// Enough for the header of every format but a JPEG with much metadata before its frame header.
constexpr std::size_t kPhotoHeadBytes = std::size_t{64} * 1024;

// Enlarged by more than this, each pixel a block of 5 x 5 or more, a photo looks blocky.
constexpr int kMaxSharpFactor = 4;
// Longer than this to show, the audience notices the wait.
constexpr std::int64_t kSlowPhotoMs = 500;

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

// A JPEG through libjpeg-turbo at the smallest scaling that still fills what it is shown at, an
// opaque WebP through libwebp, the rest through SDL2_image; then turned upright.
bool decode_photo(std::span<const std::uint8_t> bytes, const PhotoHeader& header, int screen_w, int screen_h,
                  TrueColourPicture& out, std::string& error) {
    const int orientation = read_photo_orientation(bytes, header.format);
    if (header.format == PhotoFormat::Jpeg) {
        if (!photo_data_suffices(bytes, header)) {
            error = "too short for the size its header gives";
            return false;
        }
        const bool turned = orientation >= 5;  // stored with its sides swapped
        const int upright_w = static_cast<int>(turned ? header.height : header.width);
        const int upright_h = static_cast<int>(turned ? header.width : header.height);
        const TrueColourFit fit = fit_true_colour(upright_w, upright_h, screen_w, screen_h);
        const bool reduced = fit.width > 0 && fit.factor == 0;
        const int need_w = reduced ? (turned ? fit.height : fit.width) : 0;
        const int need_h = reduced ? (turned ? fit.width : fit.height) : 0;
        int step = 1;
        if (!jpeg_decode(bytes, need_w, need_h, out, step, error)) return false;
    } else if (header.format == PhotoFormat::Webp && webp_decode(bytes, out, error)) {
    } else if (!error.empty() || !sdl_decode_photo(bytes, header.format, out, error)) {
        return false;
    }
    orient_true_colour(out, orientation);
    return true;
}

namespace {

// A JPEG the screen shows reduced (or as it is) goes from its decoded planes straight into the fit,
// turned upright once reduced. False when it cannot (error empty) or its decoder fails (error set).
bool fit_jpeg_planes(std::span<const std::uint8_t> bytes, const PhotoHeader& header, std::uint8_t* screen, int screen_w,
                     int screen_h, std::string& error) {
    error.clear();
    if (header.format != PhotoFormat::Jpeg) return false;
    const int orientation = read_photo_orientation(bytes, header.format);
    const bool turned = orientation >= 5;  // stored with its sides swapped
    const auto w = static_cast<int>(header.width), h = static_cast<int>(header.height);
    const TrueColourFit fit = fit_true_colour(turned ? h : w, turned ? w : h, screen_w, screen_h);
    if (fit.width == 0 || fit.factor > 1 || !photo_data_suffices(bytes, header)) return false;
    PlaneBands bands;
    const JpegPlanes decoder =
        open_jpeg_planes(bytes, turned ? fit.height : fit.width, turned ? fit.width : fit.height, bands, error);
    if (!decoder) return false;
    if (fit_plane_bands_into(bands, orientation, screen, screen_w, screen_h)) return true;
    error = jpeg_planes_error(*decoder);
    return false;
}

// A JPEG the screen shows reduced, decoded at the scaling that fit needs, into red, green and blue,
// reduced by the share of the picture each decoded pixel stands for, then turned upright. False
// when it is not reduced (error empty) or its decoder fails (error set, the screen black).
bool fit_scaled_jpeg(std::span<const std::uint8_t> bytes, const PhotoHeader& header, std::uint8_t* screen, int screen_w,
                     int screen_h, std::string& error) {
    if (header.format != PhotoFormat::Jpeg || !photo_data_suffices(bytes, header)) return false;
    const int orientation = read_photo_orientation(bytes, header.format);
    const bool turned = orientation >= 5;  // stored with its sides swapped
    const auto w = static_cast<int>(header.width), h = static_cast<int>(header.height);
    const TrueColourFit fit = fit_true_colour(turned ? h : w, turned ? w : h, screen_w, screen_h);
    if (fit.width == 0 || fit.factor > 0) return false;
    TrueColourPicture decoded;
    int step = 1;
    if (!jpeg_decode(bytes, turned ? fit.height : fit.width, turned ? fit.width : fit.height, decoded, step, error)) {
        std::memset(screen, 0, static_cast<std::size_t>(screen_w) * static_cast<std::size_t>(screen_h) * 3);
        return false;
    }
    if (fit_scaled_into(ScaledView{view_of(decoded), step, w, h}, orientation, screen, screen_w, screen_h)) return true;
    error = "the decoder gave another size than its header";
    return false;
}

}  // namespace

bool fit_photo_into(std::span<const std::uint8_t> bytes, const PhotoHeader& header, std::uint8_t* screen, int screen_w,
                    int screen_h, std::string& error) {
    TrueColourPicture picture;
    if (screen == nullptr || screen_w < 1 || screen_h < 1) return decode_photo(bytes, header, 0, 0, picture, error);
    if (fit_jpeg_planes(bytes, header, screen, screen_w, screen_h, error)) return true;
    if (!error.empty()) {
        std::memset(screen, 0, static_cast<std::size_t>(screen_w) * static_cast<std::size_t>(screen_h) * 3);
        return false;
    }
    if (fit_scaled_jpeg(bytes, header, screen, screen_w, screen_h, error)) return true;
    if (!error.empty()) return false;
    const bool decoded = decode_photo(bytes, header, screen_w, screen_h, picture, error);
    fit_true_colour_into(view_of(picture), screen, screen_w, screen_h);  // black when nothing was decoded
    return decoded;
}

}  // namespace kit

int kit::photo_mode(const std::uint8_t*) {
    return find_mode(kKitWideTrueColour) != nullptr ? kKitWideTrueColour : kKitTrueColour;
}

int kit_photo_header(const char* path) {
    if (path == nullptr) return -1;
    const kit::PhotoFileHeader file = kit::read_photo_file_header(path);
    return file.read && file.length <= kit::kMaxPhotoFileBytes && kit::photo_header_shown(file.header) ? 0 : -1;
}

int kit_show_photo(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::DirectColour) return -1;
    std::vector<std::uint8_t> bytes;
    if (!kit::read_file(path, bytes, kit::photo_file_limit)) return -1;
    const kit::PhotoHeader header = kit::read_photo_header(bytes);
    if (!kit::photo_header_shown(header)) return -1;
    std::string error;
    // A PNG or BMP stored upright is drawn from SDL2_image's own pixels.
    if ((header.format == kit::PhotoFormat::Png || header.format == kit::PhotoFormat::Bmp) &&
        kit::read_photo_orientation(bytes, header.format) == 1) {
        const auto draw = [](const kit::TrueColourView& picture, void*) { kit::draw_true_colour(picture); };
        if (kit::sdl_decode_photo_to(bytes, header.format, draw, nullptr, error)) return 0;
        kit::draw_true_colour(kit::TrueColourPicture{});
        return -2;
    }
    std::uint8_t* screen = pc::direct_framebuffer();
    if (screen == nullptr) return -1;
    const bool decoded =
        kit::fit_photo_into(bytes, header, screen, pc::framebuffer_width(), pc::framebuffer_height(), error);
    pc::display_changed();
    return decoded ? 0 : -2;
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

    // Timed as the show takes it, on the platform's clock: decoded and fitted to the screen.
    const ModeInfo* screen = find_mode(mode);
    const int screen_w = screen != nullptr ? screen->width : 0, screen_h = screen != nullptr ? screen->height : 0;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(screen_w) * static_cast<std::size_t>(screen_h) * 3);
    const std::int64_t start_ms = pc::clock_ms();
    std::string error;
    if (!fit_photo_into(file, h, pixels.data(), screen_w, screen_h, error))
        return verdict(kKitPictureDamaged, "a " + name + " the decoder cannot read (" + error + ")");
    const std::int64_t took_ms = pc::clock_ms() - start_ms;
    if (h.format == PhotoFormat::Jpeg && !jpeg_is_whole(file))
        return verdict(kKitPictureDamaged, "a JPEG that ends early (its missing part shows grey)");
    KitPictureCheck result = ok();
    const bool turned = read_photo_orientation(file, h.format) >= 5;  // stored with its sides swapped
    const auto upright_w = static_cast<int>(turned ? h.height : h.width);
    const auto upright_h = static_cast<int>(turned ? h.width : h.height);
    const TrueColourFit fit = fit_true_colour(upright_w, upright_h, screen_w, screen_h);
    if (fit.factor > kMaxSharpFactor)
        result.warning = "a picture of " + size_text(upright_w, upright_h) + ", enlarged " +
                         std::to_string(fit.factor) + " times to " + size_text(fit.width, fit.height) +
                         ": it will look blocky; a larger picture looks smoother";
    else if (took_ms > kSlowPhotoMs)
        result.warning = "takes " + std::to_string(took_ms) + " ms to show on this machine (decoded and fitted to " +
                         size_text(screen_w, screen_h) + "): the screen before it stays that long; a smaller file " +
                         "shows sooner";
    return result;
}
