#include "frontend/display/frame_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace display {
namespace {

std::size_t to_size(int value) { return static_cast<std::size_t>(value); }

std::uint32_t* row_at(const PixelTarget& target, int y) {
    return reinterpret_cast<std::uint32_t*>(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch_bytes);
}

// The first output offset (within the fit rectangle's length output_len) that shows image
// position pos of image_len: output o shows floor(o * image_len / output_len).
int first_output(int pos, int image_len, int output_len) {
    return static_cast<int>((static_cast<std::int64_t>(pos) * output_len + image_len - 1) / image_len);
}

FitRect intersect(const FitRect& a, const FitRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::uint32_t pack_pixel(const PixelLayout& layout, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << layout.r_shift) | (std::uint32_t{g} << layout.g_shift) |
           (std::uint32_t{b} << layout.b_shift) | layout.fill_bits;
}

namespace {

// Converts columns [x0, x1) of rows [y0, y1) of the taken frame into the target's layout.
void convert_span(FrameScaler& scaler, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        const std::size_t start = to_size(y) * to_size(scaler.image_w) + to_size(x0);
        const std::uint8_t* rgba = scaler.rgba.data() + start * 4;
        std::uint32_t* out = scaler.pixels.data() + start;
        for (int x = x0; x < x1; ++x, rgba += 4) *out++ = pack_pixel(scaler.layout, rgba[0], rgba[1], rgba[2]);
    }
}

}  // namespace

bool scaler_take_frame(FrameScaler& scaler, const pc::RgbaImage& image, const PixelLayout& layout, const FitRect& fit,
                       int max_rects) {
    scaler.changes.clear();
    const std::size_t count = to_size(std::max(0, image.width)) * to_size(std::max(0, image.height));
    if (count == 0 || image.pixels.size() < count * 4) {
        scaler.rgba.clear();
        scaler.pixels.clear();
        scaler.image_w = scaler.image_h = 0;
        return false;
    }
    const bool same_width = image.width == scaler.image_w;
    const bool comparable = same_width && image.height == scaler.image_h && layout.r_shift == scaler.layout.r_shift &&
                            layout.g_shift == scaler.layout.g_shift && layout.b_shift == scaler.layout.b_shift &&
                            layout.fill_bits == scaler.layout.fill_bits && scaler.rgba.size() == count * 4;
    scaler.image_w = image.width;
    scaler.image_h = image.height;
    scaler.layout = layout;
    scaler.pixels.resize(count);
    scaler.rgba.resize(count * 4);
    const std::size_t row_bytes = to_size(image.width) * 4;

    if (!comparable) {
        std::memcpy(scaler.rgba.data(), image.pixels.data(), count * 4);
        convert_span(scaler, 0, image.width, 0, image.height);
        scaler.changes.push_back(scaler_whole_image(scaler));
    } else {
        FitRect run;  // the run of changed rows being gathered; h == 0 while there is none
        int run_x1 = 0;
        for (int y = 0; y <= image.height; ++y) {
            int x0 = -1, x1 = -1;
            if (y < image.height) {
                const std::uint8_t* now = image.pixels.data() + to_size(y) * row_bytes;
                std::uint8_t* before = scaler.rgba.data() + to_size(y) * row_bytes;
                if (std::memcmp(now, before, row_bytes) != 0) {
                    x0 = 0;
                    while (std::memcmp(now + 4 * x0, before + 4 * x0, 4) == 0) ++x0;
                    x1 = image.width;
                    while (std::memcmp(now + 4 * (x1 - 1), before + 4 * (x1 - 1), 4) == 0) --x1;
                    std::memcpy(before + 4 * x0, now + 4 * x0, to_size(x1 - x0) * 4);
                    convert_span(scaler, x0, x1, y, y + 1);
                }
            }
            if (x0 >= 0) {
                if (run.h == 0) {
                    run = {x0, y, 0, 0};
                    run_x1 = x1;
                }
                run.x = std::min(run.x, x0);
                run_x1 = std::max(run_x1, x1);
                run.h = y - run.y + 1;
            } else if (run.h > 0) {
                run.w = run_x1 - run.x;
                scaler.changes.push_back(run);
                run = {};
            }
        }
        if (static_cast<int>(scaler.changes.size()) > max_rects) {
            const FitRect first = scaler.changes.front(), last = scaler.changes.back();
            int all_x0 = first.x, all_x1 = first.x + first.w;
            for (const FitRect& r : scaler.changes) {
                all_x0 = std::min(all_x0, r.x);
                all_x1 = std::max(all_x1, r.x + r.w);
            }
            scaler.changes.assign(1, FitRect{all_x0, first.y, all_x1 - all_x0, last.y + last.h - first.y});
        }
    }

    // The column table, worked out once a size.
    if (!same_width || fit.w != scaler.fit.w || to_size(std::max(0, fit.w)) != scaler.source_x.size()) {
        scaler.source_x.resize(to_size(std::max(0, fit.w)));
        for (int x = 0; x < fit.w; ++x)
            scaler.source_x[to_size(x)] = static_cast<int>(static_cast<std::int64_t>(x) * image.width / fit.w);
    }
    scaler.fit = fit;
    return true;
}

FitRect scaler_whole_image(const FrameScaler& scaler) { return {0, 0, scaler.image_w, scaler.image_h}; }

FitRect scaler_draw(const FrameScaler& scaler, const FitRect& source, const PixelTarget& target) {
    const FitRect& fit = scaler.fit;
    const FitRect src = intersect(source, scaler_whole_image(scaler));
    if (src.w == 0 || fit.w <= 0 || fit.h <= 0 || to_size(fit.w) != scaler.source_x.size()) return {};
    // The output rectangle that shows src, clipped to the target.
    const int ox0 = first_output(src.x, scaler.image_w, fit.w);
    const int ox1 = first_output(src.x + src.w, scaler.image_w, fit.w);
    const int oy0 = first_output(src.y, scaler.image_h, fit.h);
    const int oy1 = first_output(src.y + src.h, scaler.image_h, fit.h);
    const FitRect out =
        intersect({fit.x + ox0, fit.y + oy0, ox1 - ox0, oy1 - oy0}, {0, 0, target.width, target.height});
    if (out.w == 0) return {};

    const int* columns = scaler.source_x.data() + (out.x - fit.x);
    int drawn_source_y = -1;
    for (int y = out.y; y < out.y + out.h; ++y) {
        std::uint32_t* dest = row_at(target, y) + out.x;
        const int source_y = static_cast<int>(static_cast<std::int64_t>(y - fit.y) * scaler.image_h / fit.h);
        if (source_y == drawn_source_y) {
            std::memcpy(dest, row_at(target, y - 1) + out.x, to_size(out.w) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* line = scaler.pixels.data() + to_size(source_y) * to_size(scaler.image_w);
        for (int x = 0; x < out.w; ++x) dest[x] = line[columns[x]];
        drawn_source_y = source_y;
    }
    return out;
}

void fill_border(const PixelTarget& target, const FitRect& rect, std::uint32_t pixel) {
    const FitRect inside = intersect(rect, {0, 0, target.width, target.height});
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* row = row_at(target, y);
        if (inside.w == 0 || y < inside.y || y >= inside.y + inside.h) {
            std::fill_n(row, target.width, pixel);
            continue;
        }
        std::fill_n(row, inside.x, pixel);
        std::fill(row + inside.x + inside.w, row + target.width, pixel);
    }
}

}  // namespace display
