// Putting decoded pictures on screen, and reading picture files.
#include "kit/picture.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "pc/animation.h"
#include "pc/dos_file.h"

namespace kit {
std::uint8_t colour_mask() {
    const int colours = pc::video_mode().colours;
    return colours >= 256 || colours <= 0 ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(colours - 1);
}

bool picture_size_ok(long width, long height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

bool photo_size_ok(long width, long height) {
    return width >= 1 && height >= 1 && width <= kMaxPhotoSide && height <= kMaxPhotoSide &&
           width * height <= kMaxPhotoPixels;
}

bool read_file(const char* path, std::vector<std::uint8_t>& bytes) {
    return read_file(path, bytes, indexed_file_limit);
}

long indexed_file_limit(std::span<const std::uint8_t>) { return kMaxPictureFileBytes; }
long photo_file_limit(std::span<const std::uint8_t>) { return kMaxPhotoFileBytes; }

bool read_file(const char* path, std::vector<std::uint8_t>& bytes, FileLimit limit_for) {
    return read_file_status(path, bytes, limit_for).result == FileRead::Ok;
}

FileStatus read_file_status(const char* path, std::vector<std::uint8_t>& bytes, FileLimit limit_for) {
    bytes.clear();
    pc::DosFile file;
    if (!file.open(path)) {
        FileStatus status;
        status.error = errno;
        status.result = FileRead::CannotOpen;
        return status;
    }
    return read_open_file(file, bytes, limit_for);
}

FileStatus read_open_file(pc::DosFile& file, std::vector<std::uint8_t>& bytes, FileLimit limit_for) {
    bytes.clear();
    FileStatus status;
    status.length = static_cast<long>(std::min<std::uint64_t>(file.length(), LONG_MAX));
    std::array<std::uint8_t, kFileHeadBytes> head{};
    const std::size_t head_bytes = std::min(head.size(), static_cast<std::size_t>(status.length));
    status.result = FileRead::CannotRead;
    if (file.read(head.data(), head_bytes) == head_bytes)
        status.result = status.length <= limit_for(std::span<const std::uint8_t>(head.data(), head_bytes))
                            ? FileRead::Ok
                            : FileRead::TooLarge;
    if (status.result == FileRead::Ok) {
        bytes.resize(static_cast<std::size_t>(status.length));
        std::copy_n(head.begin(), head_bytes, bytes.begin());
        const std::size_t rest = bytes.size() - head_bytes;
        if (file.read(bytes.data() + head_bytes, rest) != rest) status.result = FileRead::CannotRead;
    }
    if (status.result != FileRead::Ok) bytes.clear();
    return status;
}

void release_if_large(std::vector<std::uint8_t>& bytes) {
    if (bytes.capacity() > static_cast<std::size_t>(kMaxPictureFileBytes)) std::vector<std::uint8_t>().swap(bytes);
}

void load_palette(const Picture& picture) {
    const int count = std::clamp(picture.palette_size, 0, 256);
    for (int i = 0; i < count; ++i) pc::set_palette_entry(i, picture.palette[static_cast<std::size_t>(i)]);
}

void draw_at(const Picture& picture, int x, int y) {
    pc::stop_animation();
    const int screen_w = pc::framebuffer_width();
    const int screen_h = pc::framebuffer_height();
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + picture.width, screen_w);
    const int bottom = std::min(y + picture.height, screen_h);
    if (left >= right || top >= bottom) return;
    std::uint8_t* screen = pc::framebuffer();
    const auto span = static_cast<std::size_t>(right - left);
    const std::uint8_t mask = colour_mask();
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* from = picture.indices.data() +
                                   static_cast<std::size_t>(row - y) * static_cast<std::size_t>(picture.width) +
                                   static_cast<std::size_t>(left - x);
        std::uint8_t* to = screen + static_cast<std::size_t>(row) * static_cast<std::size_t>(screen_w) +
                           static_cast<std::size_t>(left);
        if (mask == 0xFF)
            std::memcpy(to, from, span);
        else
            for (std::size_t i = 0; i < span; ++i) to[i] = from[i] & mask;
    }
    pc::display_changed();
}

IndexedFit fit_indexed(int picture_w, int picture_h) {
    return fit_indexed(picture_w, picture_h, pc::framebuffer_width(), pc::framebuffer_height());
}

IndexedFit fit_indexed(int picture_w, int picture_h, int screen_w, int screen_h) {
    if (screen_w <= 0 || screen_h <= 0 || picture_w <= 0 || picture_h <= 0) return {};
    if (picture_w <= screen_w && picture_h <= screen_h)
        return {(screen_w - picture_w) / 2, (screen_h - picture_h) / 2, picture_w, picture_h};
    // The side that overflows more sets the scale; the other follows it, rounded down.
    const std::int64_t pw = picture_w, ph = picture_h, sw = screen_w, sh = screen_h;
    std::int64_t out_w = sw, out_h = sh;
    if (pw * sh > ph * sw)
        out_h = std::max<std::int64_t>(1, ph * sw / pw);
    else
        out_w = std::max<std::int64_t>(1, pw * sh / ph);
    return {static_cast<int>((sw - out_w) / 2), static_cast<int>((sh - out_h) / 2), static_cast<int>(out_w),
            static_cast<int>(out_h)};
}

void scale_indices(const std::uint8_t* from, int width, int height, const IndexedFit& fit, std::uint8_t* to,
                   std::size_t to_stride) {
    const std::uint8_t mask = colour_mask();
    const std::int64_t pw = width, ph = height, out_w = fit.width, out_h = fit.height;
    for (std::int64_t row = 0; row < out_h; ++row, to += to_stride) {
        const std::uint8_t* line = from + row * ph / out_h * pw;
        for (std::int64_t column = 0; column < out_w; ++column) to[column] = line[column * pw / out_w] & mask;
    }
}

void draw_fitted(const Picture& picture) {
    pc::stop_animation();
    const IndexedFit fit = fit_indexed(picture.width, picture.height);
    if (fit.width <= 0) return;
    const auto screen_w = static_cast<std::size_t>(pc::framebuffer_width());
    std::uint8_t* to = pc::framebuffer() + static_cast<std::size_t>(fit.y) * screen_w + static_cast<std::size_t>(fit.x);
    scale_indices(picture.indices.data(), picture.width, picture.height, fit, to, screen_w);
    pc::display_changed();
}

}  // namespace kit
