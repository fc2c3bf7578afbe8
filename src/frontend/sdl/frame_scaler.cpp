#include "frontend/sdl/frame_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace sdl {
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

bool scaler_take_frame(FrameScaler& scaler, const pc::RgbaImage& image, const PixelLayout& layout,
                       const FitRect& fit) {
    const std::size_t count = to_size(std::max(0, image.width)) * to_size(std::max(0, image.height));
    if (count == 0 || image.pixels.size() < count * 4) {
        scaler.previous.clear();
        scaler.pixels.clear();
        scaler.image_w = scaler.image_h = 0;
        return false;
    }
    const bool same_width = image.width == scaler.image_w;
    if (same_width && image.height == scaler.image_h) scaler.previous.swap(scaler.pixels);
    else scaler.previous.clear();
    scaler.image_w = image.width;
    scaler.image_h = image.height;
    scaler.pixels.resize(count);
    const std::uint8_t* rgba = image.pixels.data();
    for (std::size_t i = 0; i < count; ++i, rgba += 4) scaler.pixels[i] = pack_pixel(layout, rgba[0], rgba[1], rgba[2]);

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
    const FitRect out = intersect({fit.x + ox0, fit.y + oy0, ox1 - ox0, oy1 - oy0}, {0, 0, target.width, target.height});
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

std::vector<FitRect> frame_changes(const FrameScaler& scaler, int max_rects) {
    std::vector<FitRect> rects;
    if (scaler.image_w <= 0 || scaler.image_h <= 0) return rects;
    if (scaler.previous.size() != scaler.pixels.size()) {
        rects.push_back(scaler_whole_image(scaler));
        return rects;
    }
    const std::size_t width = to_size(scaler.image_w);
    FitRect run;  // the run of changed rows being gathered; h == 0 while there is none
    int run_x1 = 0;
    for (int y = 0; y <= scaler.image_h; ++y) {
        int x0 = -1, x1 = -1;
        if (y < scaler.image_h) {
            const std::uint32_t* now = scaler.pixels.data() + to_size(y) * width;
            const std::uint32_t* before = scaler.previous.data() + to_size(y) * width;
            if (std::memcmp(now, before, width * sizeof(std::uint32_t)) != 0) {
                x0 = 0;
                while (now[x0] == before[x0]) ++x0;
                x1 = scaler.image_w;
                while (now[x1 - 1] == before[x1 - 1]) --x1;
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
            rects.push_back(run);
            run = {};
        }
    }
    if (static_cast<int>(rects.size()) > max_rects) {
        FitRect all = rects.front();
        int ax1 = all.x + all.w;
        for (const FitRect& r : rects) {
            all.x = std::min(all.x, r.x);
            ax1 = std::max(ax1, r.x + r.w);
        }
        all.y = rects.front().y;
        all.h = rects.back().y + rects.back().h - all.y;
        all.w = ax1 - all.x;
        rects.assign(1, all);
    }
    return rects;
}

}  // namespace sdl
