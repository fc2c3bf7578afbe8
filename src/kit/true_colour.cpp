#include "kit/true_colour.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/photo_orient.h"
#include "kit/plane_reduction.h"
#include "kit/reduction.h"
#include "pc/video.h"

namespace kit {
namespace {

// One row of sums reduced across to the output width over K taps (0: the spans' own count), each
// divided by the area it stands for and rounded. The products reach past a float's exact range:
// the average is within a few millionths of the exact one, so it rounds the other way only when
// it lies that close to a half.
template <std::size_t K>
void reduce_row(const float* row, const Taps& across, float per_area, std::uint8_t* to) {
    const std::size_t width = across.first.size(), taps = K > 0 ? K : across.taps;
    const float* w = across.weights.data();
    for (std::size_t o = 0; o < width; ++o, to += kChannels, w += taps) {
        float r = 0, g = 0, b = 0;
        const float* p = row + across.first[o] * kChannels;
        for (std::size_t i = 0; i < taps; ++i, p += kChannels) {
            r += w[i] * p[0];
            g += w[i] * p[1];
            b += w[i] * p[2];
        }
        to[0] = to_channel(r * per_area);
        to[1] = to_channel(g * per_area);
        to[2] = to_channel(b * per_area);
    }
}

void reduce_row(const float* row, const Taps& across, float per_area, std::uint8_t* to) {
    switch (across.taps) {
        case 2: reduce_row<2>(row, across, per_area, to); break;
        case 3: reduce_row<3>(row, across, per_area, to); break;
        case 4: reduce_row<4>(row, across, per_area, to); break;
        default: reduce_row<0>(row, across, per_area, to); break;
    }
}

// Down first, the source rows of each output row summed at the decoded width, then across, once
// for each output row, into out_w x out_h pixels out_pitch bytes a row apart.
void reduce(const ScaledView& picture, int out_w, int out_h, std::uint8_t* out, std::size_t out_pitch) {
    const TrueColourView& pixels = picture.pixels;
    const Taps across = fixed_taps(plane_spans(pixels.width, picture.step, picture.width, out_w));
    const Spans down = plane_spans(pixels.height, picture.step, picture.height, out_h);
    const float per_area = 1.0f / (static_cast<float>(picture.width) * static_cast<float>(picture.height));
    const std::size_t row_bytes = static_cast<std::size_t>(pixels.width) * kChannels;
    std::vector<float> column(row_bytes + across.taps * kChannels);  // zeros past the row for the taps
    for (int oy = 0; oy < out_h; ++oy) {
        sum_down(pixels.rgb, pixels.pitch, row_bytes, down, static_cast<std::size_t>(oy), column.data());
        reduce_row(column.data(), across, per_area, out + static_cast<std::size_t>(oy) * out_pitch);
    }
}

std::uint8_t* fit_origin(const TrueColourFit& fit, std::uint8_t* screen, int screen_w) {
    return screen +
           ((static_cast<std::size_t>(fit.y) * static_cast<std::size_t>(screen_w)) + static_cast<std::size_t>(fit.x)) *
               kChannels;
}

// Puts a picture into the fit turned upright as orientation says, reduce(w, h, out, pitch) writing
// it reduced as it is stored: straight into the screen when it is upright, else into pixels of its
// own, then turned (each still the average of the area it covers).
template <typename Reduce>
bool reduce_upright(const TrueColourFit& fit, int orientation, std::uint8_t* screen, int screen_w, Reduce&& reduce) {
    const std::size_t screen_pitch = static_cast<std::size_t>(screen_w) * kChannels;
    if (orientation < 2 || orientation > 8)
        return reduce(fit.width, fit.height, fit_origin(fit, screen, screen_w), screen_pitch);
    const bool turned = orientation >= 5;
    const int stored_w = turned ? fit.height : fit.width, stored_h = turned ? fit.width : fit.height;
    const std::size_t stored_pitch = static_cast<std::size_t>(stored_w) * kChannels;
    std::vector<std::uint8_t> stored(stored_pitch * static_cast<std::size_t>(stored_h));
    if (!reduce(stored_w, stored_h, stored.data(), stored_pitch)) return false;
    orient_into(TrueColourView{stored.data(), stored_w, stored_h, stored_pitch}, orientation,
                fit_origin(fit, screen, screen_w), screen_pitch);
    return true;
}

// The fit of a picture stored w x h, turned upright as orientation says.
TrueColourFit upright_fit(int w, int h, int orientation, int screen_w, int screen_h) {
    const bool turned = orientation >= 5 && orientation <= 8;  // stored with its sides swapped
    return turned ? fit_true_colour(h, w, screen_w, screen_h) : fit_true_colour(w, h, screen_w, screen_h);
}

// Blacks the screen outside the fit (which the reduction then fills whole: the screen is written
// once, not cleared first).
void clear_around(const TrueColourFit& fit, std::uint8_t* screen, int screen_w, int screen_h) {
    const auto row = static_cast<std::size_t>(screen_w) * kChannels;
    std::memset(screen, 0, static_cast<std::size_t>(fit.y) * row);
    const std::size_t below = static_cast<std::size_t>(fit.y) + static_cast<std::size_t>(fit.height);
    std::memset(screen + below * row, 0, (static_cast<std::size_t>(screen_h) - below) * row);
    const auto left = static_cast<std::size_t>(fit.x) * kChannels;
    const auto right = static_cast<std::size_t>(screen_w - fit.x - fit.width) * kChannels;
    if (left == 0 && right == 0) return;
    for (int y = fit.y; y < fit.y + fit.height; ++y) {
        std::uint8_t* line = screen + static_cast<std::size_t>(y) * row;
        std::memset(line, 0, left);
        std::memset(line + row - right, 0, right);
    }
}

void enlarge(const TrueColourView& picture, const TrueColourFit& fit, std::uint8_t* screen, int screen_w) {
    const auto factor = static_cast<std::size_t>(fit.factor);
    const std::size_t out_row_bytes = static_cast<std::size_t>(fit.width) * kChannels;
    for (int sy = 0; sy < picture.height; ++sy) {
        const std::uint8_t* from = picture.rgb + static_cast<std::size_t>(sy) * picture.pitch;
        const std::size_t first_row = static_cast<std::size_t>(fit.y) + static_cast<std::size_t>(sy) * factor;
        std::uint8_t* to =
            screen + (first_row * static_cast<std::size_t>(screen_w) + static_cast<std::size_t>(fit.x)) * kChannels;
        for (int sx = 0; sx < picture.width; ++sx, from += kChannels)
            for (std::size_t k = 0; k < factor; ++k, to += kChannels) std::memcpy(to, from, kChannels);
        // The rows the factor repeats are copies of the first.
        const std::uint8_t* first = to - out_row_bytes;
        for (std::size_t k = 1; k < factor; ++k)
            std::memcpy(
                screen + ((first_row + k) * static_cast<std::size_t>(screen_w) + static_cast<std::size_t>(fit.x)) *
                             kChannels,
                first, out_row_bytes);
    }
}

}  // namespace

TrueColourFit fit_true_colour(int picture_w, int picture_h, int screen_w, int screen_h) {
    TrueColourFit fit;
    if (picture_w < 1 || picture_h < 1 || screen_w < 1 || screen_h < 1) return fit;
    if (picture_w <= screen_w && picture_h <= screen_h) {
        fit.factor = std::min(screen_w / picture_w, screen_h / picture_h);
        fit.width = picture_w * fit.factor;
        fit.height = picture_h * fit.factor;
    } else {
        // The side that overflows more sets the scale; the other follows it, to the nearest pixel.
        const std::int64_t pw = picture_w, ph = picture_h, sw = screen_w, sh = screen_h;
        std::int64_t w = sw, h = sh;
        if (pw * sh > ph * sw)
            h = std::clamp<std::int64_t>((ph * sw + pw / 2) / pw, 1, sh);
        else
            w = std::clamp<std::int64_t>((pw * sh + ph / 2) / ph, 1, sw);
        fit.width = static_cast<int>(w);
        fit.height = static_cast<int>(h);
    }
    fit.x = (screen_w - fit.width) / 2;
    fit.y = (screen_h - fit.height) / 2;
    return fit;
}

void fit_true_colour_into(const TrueColourView& picture, std::uint8_t* screen, int screen_w, int screen_h) {
    const TrueColourFit fit = fit_true_colour(picture.width, picture.height, screen_w, screen_h);
    if (fit.width == 0 || picture.rgb == nullptr ||
        picture.pitch < static_cast<std::size_t>(picture.width) * kChannels) {
        std::memset(screen, 0, static_cast<std::size_t>(screen_w) * static_cast<std::size_t>(screen_h) * kChannels);
        return;
    }
    clear_around(fit, screen, screen_w, screen_h);
    if (fit.factor > 0)
        enlarge(picture, fit, screen, screen_w);
    else
        reduce(ScaledView{picture, 1, picture.width, picture.height}, fit.width, fit.height,
               fit_origin(fit, screen, screen_w), static_cast<std::size_t>(screen_w) * kChannels);
}

bool fit_scaled_into(const ScaledView& picture, int orientation, std::uint8_t* screen, int screen_w, int screen_h) {
    const TrueColourView& pixels = picture.pixels;
    const TrueColourFit fit = upright_fit(picture.width, picture.height, orientation, screen_w, screen_h);
    const auto covers = [&](int decoded, int whole) {
        return decoded >= 1 && static_cast<std::int64_t>(decoded - 1) * picture.step < whole &&
               static_cast<std::int64_t>(decoded) * picture.step >= whole;
    };
    if (fit.width == 0 || fit.factor > 1 || picture.step < 1 || picture.step > 8 || pixels.rgb == nullptr ||
        pixels.pitch < static_cast<std::size_t>(pixels.width) * kChannels || !covers(pixels.width, picture.width) ||
        !covers(pixels.height, picture.height)) {
        std::memset(screen, 0, static_cast<std::size_t>(screen_w) * static_cast<std::size_t>(screen_h) * kChannels);
        return false;
    }
    clear_around(fit, screen, screen_w, screen_h);
    return reduce_upright(fit, orientation, screen, screen_w, [&](int w, int h, std::uint8_t* out, std::size_t pitch) {
        reduce(picture, w, h, out, pitch);
        return true;
    });
}

bool fit_plane_bands_into(const PlaneBands& bands, int orientation, std::uint8_t* screen, int screen_w, int screen_h) {
    const PlanesView& picture = bands.shape;
    const TrueColourFit fit = upright_fit(picture.width, picture.height, orientation, screen_w, screen_h);
    bool sound = picture.count > 0 && bands.read != nullptr;
    for (int p = 0; p < picture.count && p < 3; ++p)
        sound = sound && bands.band_rows[p] > 0 && bands.band_rows[p] <= kMaxBandRows &&
                picture.plane[p].pitch >= static_cast<std::size_t>(picture.plane[p].width);
    if (fit.width == 0 || fit.factor > 1 || !sound) {
        std::memset(screen, 0, static_cast<std::size_t>(screen_w) * static_cast<std::size_t>(screen_h) * kChannels);
        return false;
    }
    clear_around(fit, screen, screen_w, screen_h);
    if (reduce_upright(fit, orientation, screen, screen_w, [&](int w, int h, std::uint8_t* out, std::size_t pitch) {
            return reduce_planes(bands, w, h, out, pitch);
        }))
        return true;
    std::memset(screen, 0, static_cast<std::size_t>(screen_w) * static_cast<std::size_t>(screen_h) * kChannels);
    return false;
}

void draw_true_colour(const TrueColourView& picture) {
    std::uint8_t* screen = pc::direct_framebuffer();
    if (screen == nullptr) return;
    fit_true_colour_into(picture, screen, pc::framebuffer_width(), pc::framebuffer_height());
    pc::display_changed();
}

TrueColourView view_of(const TrueColourPicture& picture) {
    const std::size_t row_bytes = static_cast<std::size_t>(std::max(picture.width, 0)) * kChannels;
    const bool whole = picture.rgb.size() >= row_bytes * static_cast<std::size_t>(std::max(picture.height, 0));
    return TrueColourView{whole ? picture.rgb.data() : nullptr, picture.width, picture.height, row_bytes};
}

void draw_true_colour(const TrueColourPicture& picture) { draw_true_colour(view_of(picture)); }

}  // namespace kit
