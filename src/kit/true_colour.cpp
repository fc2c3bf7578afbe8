#include "kit/true_colour.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "pc/video.h"

namespace kit {
namespace {

constexpr std::size_t kChannels = 3;

// For each output position of a reduction from source_len to output_len, the source positions it
// covers and how much of it each covers (the weights of one output position add up to 1).
struct Spans {
    std::vector<int> first;          // first source position of each output position
    std::vector<int> count;          // how many source positions it covers
    std::vector<std::size_t> start;  // where its weights begin in weights
    std::vector<float> weights;
};

Spans reduction_spans(int source_len, int output_len) {
    Spans s;
    const double step = static_cast<double>(source_len) / output_len;
    for (int o = 0; o < output_len; ++o) {
        const double begin = o * step, end = std::min(static_cast<double>(source_len), (o + 1) * step);
        const int first = static_cast<int>(begin);
        const int last = std::min(source_len - 1, static_cast<int>(std::ceil(end)) - 1);
        s.first.push_back(first);
        s.count.push_back(last - first + 1);
        s.start.push_back(s.weights.size());
        for (int i = first; i <= last; ++i) {
            const double covered = std::min(end, i + 1.0) - std::max(begin, static_cast<double>(i));
            s.weights.push_back(static_cast<float>(covered / step));
        }
    }
    return s;
}

// Rounded half up, as lround does for the sums, which are never negative (a library call for each
// channel cost as much as the sums).
std::uint8_t to_channel(float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// One row reduced across to the output width, rounded to channels.
void reduce_row(const float* row, const Spans& across, std::uint8_t* to) {
    const std::size_t width = across.first.size();
    for (std::size_t o = 0; o < width; ++o, to += kChannels) {
        float r = 0, g = 0, b = 0;
        const float* p = row + static_cast<std::size_t>(across.first[o]) * kChannels;
        const float* w = across.weights.data() + across.start[o];
        for (int i = 0; i < across.count[o]; ++i, p += kChannels) {
            r += w[i] * p[0];
            g += w[i] * p[1];
            b += w[i] * p[2];
        }
        to[0] = to_channel(r);
        to[1] = to_channel(g);
        to[2] = to_channel(b);
    }
}

// Down first, the source rows of each output row summed at the picture's width (a loop the
// compiler runs on vectors), then across, once for each output row.
void reduce(const TrueColourView& picture, const TrueColourFit& fit, std::uint8_t* screen, int screen_w) {
    const Spans across = reduction_spans(picture.width, fit.width);
    const Spans down = reduction_spans(picture.height, fit.height);
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * kChannels;
    std::vector<float> column(row_bytes);
    for (int oy = 0; oy < fit.height; ++oy) {
        const auto o = static_cast<std::size_t>(oy);
        std::fill(column.begin(), column.end(), 0.0f);
        for (int i = 0; i < down.count[o]; ++i) {
            const std::size_t sy = static_cast<std::size_t>(down.first[o]) + static_cast<std::size_t>(i);
            const std::uint8_t* from = picture.rgb + sy * picture.pitch;
            const float w = down.weights[down.start[o] + static_cast<std::size_t>(i)];
            float* sum = column.data();
            for (std::size_t k = 0; k < row_bytes; ++k) sum[k] += w * static_cast<float>(from[k]);
        }
        std::uint8_t* to = screen + ((static_cast<std::size_t>(fit.y + oy) * static_cast<std::size_t>(screen_w)) +
                                     static_cast<std::size_t>(fit.x)) *
                                        kChannels;
        reduce_row(column.data(), across, to);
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
    std::memset(screen, 0, static_cast<std::size_t>(screen_w) * static_cast<std::size_t>(screen_h) * kChannels);
    const TrueColourFit fit = fit_true_colour(picture.width, picture.height, screen_w, screen_h);
    if (fit.width > 0 && picture.rgb != nullptr &&
        picture.pitch >= static_cast<std::size_t>(picture.width) * kChannels) {
        if (fit.factor > 0)
            enlarge(picture, fit, screen, screen_w);
        else
            reduce(picture, fit, screen, screen_w);
    }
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
