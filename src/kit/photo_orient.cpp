#include "kit/photo_orient.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace kit {
namespace {

constexpr std::size_t kChannels = 3;

void swap_pixels(std::uint8_t* a, std::uint8_t* b) { std::swap_ranges(a, a + kChannels, b); }

void mirror_rows(TrueColourPicture& p) {
    const auto w = static_cast<std::size_t>(p.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(p.height); ++y) {
        std::uint8_t* row = p.rgb.data() + y * w * kChannels;
        for (std::size_t x = 0; x < w / 2; ++x) swap_pixels(row + x * kChannels, row + (w - 1 - x) * kChannels);
    }
}

void mirror_columns(TrueColourPicture& p) {
    const std::size_t row_bytes = static_cast<std::size_t>(p.width) * kChannels;
    const auto h = static_cast<std::size_t>(p.height);
    for (std::size_t y = 0; y < h / 2; ++y)
        std::swap_ranges(p.rgb.begin() + static_cast<std::ptrdiff_t>(y * row_bytes),
                         p.rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * row_bytes),
                         p.rgb.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row_bytes));
}

// Orientations 5-8 swap the sides: each output pixel (x, y) of the new height x width picture
// comes from the source pixel the orientation names.
void turn(TrueColourPicture& p, int orientation) {
    const auto sw = static_cast<std::size_t>(p.width), sh = static_cast<std::size_t>(p.height);
    PixelBytes out(p.rgb.size());
    std::uint8_t* to = out.data();
    for (std::size_t y = 0; y < sw; ++y)
        for (std::size_t x = 0; x < sh; ++x, to += kChannels) {
            std::size_t sx = y, sy = x;  // 5: across the diagonal from the top-left
            if (orientation == 6) sy = sh - 1 - x;
            if (orientation == 7) sx = sw - 1 - y, sy = sh - 1 - x;
            if (orientation == 8) sx = sw - 1 - y;
            std::memcpy(to, p.rgb.data() + (sy * sw + sx) * kChannels, kChannels);
        }
    p.rgb = std::move(out);
    std::swap(p.width, p.height);
}

}  // namespace

void orient_into(const TrueColourView& picture, int orientation, std::uint8_t* to, std::size_t to_pitch) {
    const auto sw = static_cast<std::size_t>(picture.width), sh = static_cast<std::size_t>(picture.height);
    const bool turned = orientation >= 5 && orientation <= 8;
    const std::size_t out_w = turned ? sh : sw, out_h = turned ? sw : sh;
    for (std::size_t y = 0; y < out_h; ++y) {
        std::uint8_t* row = to + y * to_pitch;
        for (std::size_t x = 0; x < out_w; ++x, row += kChannels) {
            std::size_t sx = x, sy = y;
            switch (orientation) {
                case 2: sx = sw - 1 - x; break;
                case 3: sx = sw - 1 - x, sy = sh - 1 - y; break;
                case 4: sy = sh - 1 - y; break;
                case 5: sx = y, sy = x; break;
                case 6: sx = y, sy = sh - 1 - x; break;
                case 7: sx = sw - 1 - y, sy = sh - 1 - x; break;
                case 8: sx = sw - 1 - y, sy = x; break;
                default: break;
            }
            std::memcpy(row, picture.rgb + sy * picture.pitch + sx * kChannels, kChannels);
        }
    }
}

void orient_true_colour(TrueColourPicture& picture, int orientation) {
    if (picture.width < 1 || picture.height < 1 ||
        picture.rgb.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * kChannels)
        return;
    switch (orientation) {
        case 2: mirror_rows(picture); break;
        case 3:
            mirror_rows(picture);
            mirror_columns(picture);
            break;
        case 4: mirror_columns(picture); break;
        case 5:
        case 6:
        case 7:
        case 8: turn(picture, orientation); break;
        default: break;
    }
}

}  // namespace kit
