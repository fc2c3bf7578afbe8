#include "kit/true_colour.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/photo_orient.h"
#include "pc/video.h"

namespace kit {
namespace {

constexpr std::size_t kChannels = 3;

// For each output position of a reduction, the source positions it covers and how much of each it
// covers, in whole units: source position i covers [i x unit, (i + 1) x unit), output position o
// covers [o x span, (o + 1) x span). For a picture's own pixels unit is the output length and span
// the source length; a plane at half resolution has twice the unit. The weights of each output
// position add up to span, and the sums below are exact.
struct Spans {
    std::vector<int> first;          // first source position of each output position
    std::vector<int> count;          // how many source positions it covers
    std::vector<std::size_t> start;  // where its weights begin in weights
    std::vector<float> weights;      // whole numbers, exact in a float
};

Spans reduction_spans(int positions, std::int64_t unit, std::int64_t span, int output_len) {
    Spans s;
    for (std::int64_t o = 0; o < output_len; ++o) {
        const std::int64_t begin = o * span, end = begin + span;
        const auto first = static_cast<int>(begin / unit);
        const auto last = static_cast<int>(std::min<std::int64_t>(positions - 1, (end - 1) / unit));
        s.first.push_back(first);
        s.count.push_back(last - first + 1);
        s.start.push_back(s.weights.size());
        for (std::int64_t i = first; i <= last; ++i)
            s.weights.push_back(static_cast<float>(std::min(end, (i + 1) * unit) - std::max(begin, i * unit)));
    }
    return s;
}

// A plane's spans along one side, each plane pixel standing for `step` picture pixels.
Spans plane_spans(int positions, int step, std::int64_t span, int output_len) {
    return reduction_spans(positions, std::int64_t{step} * output_len, span, output_len);
}

// The weighted sum of the source rows one output row covers, at the source's width (a loop the
// compiler runs on vectors; whole sums below 255 x 8192, exact in a float).
void sum_down(const std::uint8_t* rows, std::size_t pitch, std::size_t row_bytes, const Spans& down, std::size_t o,
              float* sum, std::size_t origin = 0) {
    for (int i = 0; i < down.count[o]; ++i) {
        const std::size_t sy = static_cast<std::size_t>(down.first[o]) + static_cast<std::size_t>(i) - origin;
        const std::uint8_t* from = rows + sy * pitch;
        const float w = down.weights[down.start[o] + static_cast<std::size_t>(i)];
        if (i == 0)
            for (std::size_t k = 0; k < row_bytes; ++k) sum[k] = w * static_cast<float>(from[k]);
        else
            for (std::size_t k = 0; k < row_bytes; ++k) sum[k] += w * static_cast<float>(from[k]);
    }
}

// A reduction's spans across with as many weights for every output position, the widest's count,
// those past its own count 0: the sums then run without a branch on each position's count (which
// alternates, and was mispredicted). The columns they read hold `taps` zeros past their end.
struct Taps {
    std::size_t taps = 0;
    std::vector<std::size_t> first;
    std::vector<float> weights;  // taps for each output position
};

Taps fixed_taps(const Spans& s) {
    Taps t;
    for (const int c : s.count) t.taps = std::max(t.taps, static_cast<std::size_t>(c));
    t.weights.assign(s.first.size() * t.taps, 0.0f);
    for (std::size_t o = 0; o < s.first.size(); ++o) {
        t.first.push_back(static_cast<std::size_t>(s.first[o]));
        for (std::size_t i = 0; i < static_cast<std::size_t>(s.count[o]); ++i)
            t.weights[o * t.taps + i] = s.weights[s.start[o] + i];
    }
    return t;
}

// Rounded half up (a library call for each channel cost as much as the sums), kept within 0 to
// 255 by comparisons the compiler turns into min and max, not branches, so loops of it run on
// vectors.
std::uint8_t to_channel(float v) {
    float c = v + 0.5f;
    c = c > 0.0f ? c : 0.0f;
    c = c < 255.0f ? c : 255.0f;
    return static_cast<std::uint8_t>(c);
}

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

// Planes of the same size and resolution (Y, Cb and Cr of a picture stored whole; Cb and Cr at
// half resolution) share their spans and are averaged across together, as a picture's channels
// are.
struct PlaneGroup {
    int first = 0, count = 0;  // the planes
    Spans down;
    Taps across;
    float per_area = 0;
};

bool same_geometry(const PlaneView& a, const PlaneView& b) {
    return a.width == b.width && a.height == b.height && a.step_x == b.step_x && a.step_y == b.step_y;
}

// Each output position's average of the group's N columns, one a plane, over K taps (0: the
// group's own count).
template <std::size_t N, std::size_t K>
void average_across(const PlaneGroup& g, const std::vector<float>* columns, std::vector<float>* averages) {
    const std::size_t width = g.across.first.size(), taps = K > 0 ? K : g.across.taps;
    const float* w = g.across.weights.data();
    for (std::size_t o = 0; o < width; ++o, w += taps) {
        const std::size_t first = g.across.first[o];
        float sums[N] = {};
        for (std::size_t i = 0; i < taps; ++i)
            for (std::size_t n = 0; n < N; ++n) sums[n] += w[i] * columns[n][first + i];
        for (std::size_t n = 0; n < N; ++n) averages[n][o] = sums[n] * g.per_area;
    }
}

template <std::size_t N>
void average_across(const PlaneGroup& g, const std::vector<float>* columns, std::vector<float>* averages) {
    switch (g.across.taps) {
        case 2: average_across<N, 2>(g, columns, averages); break;
        case 3: average_across<N, 3>(g, columns, averages); break;
        case 4: average_across<N, 4>(g, columns, averages); break;
        default: average_across<N, 0>(g, columns, averages); break;
    }
}

void average_across(const PlaneGroup& g, const std::vector<float>* columns, std::vector<float>* averages) {
    if (g.count == 1)
        average_across<1>(g, columns, averages);
    else if (g.count == 2)
        average_across<2>(g, columns, averages);
    else
        average_across<3>(g, columns, averages);
}

// One output row's plane averages turned from YCbCr into red, green and blue as JFIF defines it
// (a grey picture's one plane is all three): each channel in a loop of its own over the row, which
// runs on vectors, into channels (3 x width), then interleaved into to.
void to_rgb(const std::vector<float>* averages, int count, std::size_t width, std::uint8_t* channels,
            std::uint8_t* to) {
    const float* y = averages[0].data();
    if (count < 3) {
        for (std::size_t o = 0; o < width; ++o, to += kChannels) to[0] = to[1] = to[2] = to_channel(y[o]);
        return;
    }
    const float* cb = averages[1].data();
    const float* cr = averages[2].data();
    std::uint8_t* red = channels;
    std::uint8_t* green = red + width;
    std::uint8_t* blue = green + width;
    for (std::size_t o = 0; o < width; ++o) red[o] = to_channel(y[o] + 1.402f * (cr[o] - 128.0f));
    for (std::size_t o = 0; o < width; ++o)
        green[o] = to_channel(y[o] - 0.34414f * (cb[o] - 128.0f) - 0.71414f * (cr[o] - 128.0f));
    for (std::size_t o = 0; o < width; ++o) blue[o] = to_channel(y[o] + 1.772f * (cb[o] - 128.0f));
    for (std::size_t o = 0; o < width; ++o, to += kChannels) {
        to[0] = red[o];
        to[1] = green[o];
        to[2] = blue[o];
    }
}

// The rows of each plane that the output rows being reduced need, decoded a band at a time: a
// window of the last rows, those no longer needed dropped before each band.
class BandWindows {
public:
    BandWindows(const PlaneBands& bands, const PlaneGroup* groups, int group_count) : bands_(bands) {
        for (int gi = 0; gi < group_count; ++gi)
            for (int p = groups[gi].first; p < groups[gi].first + groups[gi].count; ++p) {
                down_[p] = &groups[gi].down;
                const int most = *std::max_element(groups[gi].down.count.begin(), groups[gi].down.count.end());
                // The planes keep pace with each other, but for a row's rounding: room for two bands.
                capacity_[p] = static_cast<std::size_t>(most) + 2 * static_cast<std::size_t>(bands.band_rows[p]);
                rows_[p].resize(capacity_[p] * bands.shape.plane[p].pitch);
            }
    }
    // Whether every plane holds the rows output row oy needs (false: the decoder failed).
    bool reach(std::size_t oy) {
        const int count = bands_.shape.count;
        for (;;) {
            bool all = true;
            for (int p = 0; p < count; ++p)
                all = all && origin_[p] + filled_[p] >= static_cast<std::size_t>(down_[p]->first[oy]) +
                                                            static_cast<std::size_t>(down_[p]->count[oy]);
            if (all) return true;
            std::uint8_t* pointers[3][kMaxBandRows];
            std::uint8_t** band[3] = {pointers[0], pointers[1], pointers[2]};
            for (int p = 0; p < count; ++p) {
                const std::size_t pitch = bands_.shape.plane[p].pitch;
                const std::size_t drop =
                    std::min(filled_[p], static_cast<std::size_t>(down_[p]->first[oy]) -
                                             std::min(origin_[p], static_cast<std::size_t>(down_[p]->first[oy])));
                std::memmove(rows_[p].data(), rows_[p].data() + drop * pitch, (filled_[p] - drop) * pitch);
                origin_[p] += drop;
                filled_[p] -= drop;
                if (filled_[p] + static_cast<std::size_t>(bands_.band_rows[p]) > capacity_[p]) return false;
                for (int r = 0; r < bands_.band_rows[p]; ++r)
                    pointers[p][r] = rows_[p].data() + (filled_[p] + static_cast<std::size_t>(r)) * pitch;
            }
            if (!bands_.read(bands_.decoder, band)) return false;
            for (int p = 0; p < count; ++p) filled_[p] += static_cast<std::size_t>(bands_.band_rows[p]);
        }
    }
    const std::uint8_t* rows(int p) const { return rows_[p].data(); }
    std::size_t origin(int p) const { return origin_[p]; }

private:
    const PlaneBands& bands_;
    const Spans* down_[3] = {};
    std::vector<std::uint8_t> rows_[3];
    std::size_t capacity_[3] = {}, origin_[3] = {}, filled_[3] = {};
};

// Each plane averaged over the area each screen pixel covers, then, pixel by pixel, turned into
// red, green and blue. False when the decoder fails (the rows not reached are left as they were).
bool reduce_planes(const PlaneBands& bands, int out_w, int out_h, std::uint8_t* out, std::size_t out_pitch) {
    const PlanesView& picture = bands.shape;
    const int count = std::clamp(picture.count, 1, 3);
    PlaneGroup groups[3];
    int group_count = 0;
    for (int p = 0; p < count; ++p) {
        const PlaneView& plane = picture.plane[p];
        if (group_count > 0 && same_geometry(picture.plane[groups[group_count - 1].first], plane)) {
            ++groups[group_count - 1].count;
            continue;
        }
        PlaneGroup& g = groups[group_count++];
        g.first = p;
        g.count = 1;
        g.across = fixed_taps(plane_spans(plane.width, plane.step_x, picture.width, out_w));
        g.down = plane_spans(plane.height, plane.step_y, picture.height, out_h);
        g.per_area = 1.0f / (static_cast<float>(picture.width) * static_cast<float>(picture.height));
    }
    BandWindows windows(bands, groups, group_count);
    std::vector<float> columns[3], averages[3];
    const auto width = static_cast<std::size_t>(out_w);
    std::vector<std::uint8_t> channels(width * kChannels);
    std::size_t taps[3] = {};
    for (int gi = 0; gi < group_count; ++gi)
        for (int p = groups[gi].first; p < groups[gi].first + groups[gi].count; ++p) taps[p] = groups[gi].across.taps;
    for (int p = 0; p < count; ++p) {
        columns[p].resize(static_cast<std::size_t>(picture.plane[p].width) + taps[p]);
        averages[p].resize(width);
    }
    for (int oy = 0; oy < out_h; ++oy) {
        if (!windows.reach(static_cast<std::size_t>(oy))) return false;
        for (int gi = 0; gi < group_count; ++gi) {
            const PlaneGroup& g = groups[gi];
            for (int p = g.first; p < g.first + g.count; ++p) {
                const PlaneView& plane = picture.plane[p];
                sum_down(windows.rows(p), plane.pitch, static_cast<std::size_t>(plane.width), g.down,
                         static_cast<std::size_t>(oy), columns[p].data(), windows.origin(p));
            }
            average_across(g, columns + g.first, averages + g.first);
        }
        to_rgb(averages, count, width, channels.data(), out + static_cast<std::size_t>(oy) * out_pitch);
    }
    return true;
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
