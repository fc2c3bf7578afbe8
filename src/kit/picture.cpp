// Putting decoded pictures on screen, and reading picture files.
#include "kit/picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/animation.h"
#include "pc/dos_file.h"

namespace kit {
namespace {

// A mode of fewer colours keeps only the low bits of an index, as the adapter's planes do.
std::uint8_t colour_mask() {
    const int colours = pc::video_mode().colours;
    return colours >= 256 || colours <= 0 ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(colours - 1);
}

}  // namespace

bool picture_size_ok(long width, long height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

bool photo_size_ok(long width, long height) {
    return width >= 1 && height >= 1 && width <= kMaxPhotoSide && height <= kMaxPhotoSide &&
           width * height <= kMaxPhotoPixels;
}

bool read_file(const char* path, std::vector<std::uint8_t>& bytes) {
    return read_file(path, bytes, [](std::span<const std::uint8_t>) { return kMaxPictureFileBytes; });
}

bool read_file(const char* path, std::vector<std::uint8_t>& bytes, FileLimit limit_for) {
    bytes.clear();
    std::FILE* file = pc::dos_fopen(path, "rb");
    if (file == nullptr) return false;
    const long length = pc::dos_file_length(file);
    std::array<std::uint8_t, kFileHeadBytes> head{};
    const std::size_t head_bytes = length < 0 ? 0 : std::min(head.size(), static_cast<std::size_t>(length));
    bool ok = length >= 0 && std::fread(head.data(), 1, head_bytes, file) == head_bytes &&
              length <= limit_for(std::span<const std::uint8_t>(head.data(), head_bytes));
    if (ok) {
        bytes.resize(static_cast<std::size_t>(length));
        std::copy_n(head.begin(), head_bytes, bytes.begin());
        const std::size_t rest = bytes.size() - head_bytes;
        ok = std::fread(bytes.data() + head_bytes, 1, rest, file) == rest;
    }
    std::fclose(file);
    if (!ok) bytes.clear();
    return ok;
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

void draw_fitted(const Picture& picture) {
    pc::stop_animation();
    const int screen_w = pc::framebuffer_width();
    const int screen_h = pc::framebuffer_height();
    if (screen_w <= 0 || screen_h <= 0 || picture.width <= 0 || picture.height <= 0) return;
    if (picture.width <= screen_w && picture.height <= screen_h) {
        draw_at(picture, (screen_w - picture.width) / 2, (screen_h - picture.height) / 2);
        return;
    }
    // The side that overflows more sets the scale; the other follows it, rounded down.
    const std::int64_t pw = picture.width, ph = picture.height, sw = screen_w, sh = screen_h;
    std::int64_t out_w = sw, out_h = sh;
    if (pw * sh > ph * sw)
        out_h = std::max<std::int64_t>(1, ph * sw / pw);
    else
        out_w = std::max<std::int64_t>(1, pw * sh / ph);
    const std::int64_t x0 = (sw - out_w) / 2, y0 = (sh - out_h) / 2;
    std::uint8_t* screen = pc::framebuffer();
    const std::uint8_t mask = colour_mask();
    for (std::int64_t row = 0; row < out_h; ++row) {
        const std::int64_t src_row = row * ph / out_h;
        const std::uint8_t* from = picture.indices.data() + src_row * pw;
        std::uint8_t* to = screen + (y0 + row) * sw + x0;
        for (std::int64_t column = 0; column < out_w; ++column) to[column] = from[column * pw / out_w] & mask;
    }
    pc::display_changed();
}

}  // namespace kit
