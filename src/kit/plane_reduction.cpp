#include "kit/plane_reduction.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/reduction.h"

namespace kit {
namespace {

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

}  // namespace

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

}  // namespace kit
