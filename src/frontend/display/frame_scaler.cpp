#include "frontend/display/frame_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "frontend/display/row_scale.h"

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
    return pc::pack_pixel(layout, pc::Rgb{r, g, b});
}

namespace {

template <int RShift, int GShift, int BShift>
void convert_fixed(const std::uint8_t* rgba, std::uint32_t* out, int count, std::uint32_t fill) {
    for (int x = 0; x < count; ++x, rgba += 4)
        out[x] = (std::uint32_t{rgba[0]} << RShift) | (std::uint32_t{rgba[1]} << GShift) |
                 (std::uint32_t{rgba[2]} << BShift) | fill;
}

// count pixels packed as from into the layout. From RGBA, the usual window layouts have shifts
// known here, so the loop runs many pixels an instruction.
void convert_pixels(const pc::PixelPacking& from, const PixelLayout& layout, const std::uint8_t* rgba,
                    std::uint32_t* out, int count) {
    if (from != pc::kRgbaPacking) {
        for (int x = 0; x < count; ++x, rgba += 4) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, rgba, 4);
            out[x] = pc::pack_pixel(layout, pc::unpack_pixel(from, pixel));
        }
    } else if (layout.r_shift == 16 && layout.g_shift == 8 && layout.b_shift == 0)
        convert_fixed<16, 8, 0>(rgba, out, count, layout.fill_bits);
    else if (layout.r_shift == 0 && layout.g_shift == 8 && layout.b_shift == 16)
        convert_fixed<0, 8, 16>(rgba, out, count, layout.fill_bits);
    else
        for (int x = 0; x < count; ++x, rgba += 4) out[x] = pack_pixel(layout, rgba[0], rgba[1], rgba[2]);
}

// Converts columns [x0, x1) of rows [y0, y1) of the taken frame (packed as from) into the
// target's layout.
void convert_span(FrameScaler& scaler, const pc::PixelPacking& from, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        const std::size_t start = to_size(y) * to_size(scaler.image_w) + to_size(x0);
        const std::uint8_t* rgba = scaler.rgba.data() + start * 4;
        std::uint32_t* out = scaler.pixels.data() + start;
        convert_pixels(from, scaler.layout, rgba, out, x1 - x0);
    }
}

// Converts rectangle r of image (the frame being taken) into the target's layout.
void convert_rows(FrameScaler& scaler, const pc::RgbaImage& image, const FitRect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const std::size_t start = to_size(y) * to_size(scaler.image_w) + to_size(r.x);
        const std::uint8_t* rgba = image.pixels.data() + start * 4;
        std::uint32_t* out = scaler.pixels.data() + start;
        convert_pixels(image.packing, scaler.layout, rgba, out, r.w);
    }
}

// Fills rectangle r of the taken frame's pixels with pixel.
void fill_rows(FrameScaler& scaler, const FitRect& r, std::uint32_t pixel) {
    for (int y = r.y; y < r.y + r.h; ++y)
        std::fill_n(scaler.pixels.data() + to_size(y) * to_size(scaler.image_w) + to_size(r.x), to_size(r.w), pixel);
}

bool disjoint(const FitRect& a, const pc::PixelRect& b) {
    return a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
}

// Nothing to draw: no frame is kept to compare the next one with.
void forget_frame(FrameScaler& scaler) {
    scaler.rgba.clear();
    scaler.rgba_kept = false;
    scaler.pixels.clear();
    scaler.shown = nullptr;
    scaler.image_w = scaler.image_h = 0;
}

// A frame that cannot be compared with the one before: taken in whole, and all of it changed.
void take_whole_frame(FrameScaler& scaler, const pc::RgbaImage& image) {
    std::memcpy(scaler.rgba.data(), image.pixels.data(), scaler.rgba.size());
    convert_span(scaler, image.packing, 0, image.width, 0, image.height);
    scaler.changes.push_back(scaler_whole_image(scaler));
}

// Columns [x0, x1) of one row; empty when x1 <= x0.
struct Span {
    int x0 = 0, x1 = 0;
};

// Where a row of width RGBA pixels differs between now and before: from its first differing
// pixel to its last.
Span changed_columns(const std::uint8_t* now, const std::uint8_t* before, int width) {
    if (std::memcmp(now, before, to_size(width) * 4) == 0) return {};
    Span span{0, width};
    while (std::memcmp(now + 4 * to_size(span.x0), before + 4 * to_size(span.x0), 4) == 0) ++span.x0;
    while (std::memcmp(now + 4 * to_size(span.x1 - 1), before + 4 * to_size(span.x1 - 1), 4) == 0) --span.x1;
    return span;
}

// A run of consecutive changed rows [y0, y1), spanning the columns [x0, x1) changed in any of
// them; none while y1 == y0.
struct RowRun {
    int y0 = 0, y1 = 0;
    int x0 = 0, x1 = 0;
};

void extend_run(RowRun& run, int y, const Span& span) {
    if (run.y1 == run.y0) {
        run = {y, y + 1, span.x0, span.x1};
        return;
    }
    run.y1 = y + 1;
    run.x0 = std::min(run.x0, span.x0);
    run.x1 = std::max(run.x1, span.x1);
}

// A row that did not change ends the run: it becomes one changed rectangle.
void end_run(RowRun& run, std::vector<FitRect>& changes) {
    if (run.y1 == run.y0) return;
    changes.push_back({run.x0, run.y0, run.x1 - run.x0, run.y1 - run.y0});
    run = {};
}

// Takes in what differs from the frame before (of the same size and layout), row by row: only
// the changed pixels are copied and converted, and each run of changed rows is noted as a change.
void take_changed_rows(FrameScaler& scaler, const pc::RgbaImage& image) {
    const std::size_t row_bytes = to_size(image.width) * 4;
    RowRun run;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* now = image.pixels.data() + to_size(y) * row_bytes;
        std::uint8_t* before = scaler.rgba.data() + to_size(y) * row_bytes;
        const Span span = changed_columns(now, before, image.width);
        if (span.x1 <= span.x0) {
            end_run(run, scaler.changes);
            continue;
        }
        std::memcpy(before + 4 * to_size(span.x0), now + 4 * to_size(span.x0), to_size(span.x1 - span.x0) * 4);
        convert_span(scaler, image.packing, span.x0, span.x1, y, y + 1);
        extend_run(run, y, span);
    }
    end_run(run, scaler.changes);
}

// Replaces the changes by one rectangle around them all.
void merge_changes(std::vector<FitRect>& changes) {
    const FitRect first = changes.front();
    int x0 = first.x, x1 = first.x + first.w, y0 = first.y, y1 = first.y + first.h;
    for (const FitRect& r : changes) {
        x0 = std::min(x0, r.x);
        x1 = std::max(x1, r.x + r.w);
        y0 = std::min(y0, r.y);
        y1 = std::max(y1, r.y + r.h);
    }
    changes.assign(1, FitRect{x0, y0, x1 - x0, y1 - y0});
}

// The image column each output column of fit shows, worked out again only when a width changed.
void update_source_columns(FrameScaler& scaler, const FitRect& fit, bool same_width) {
    const std::size_t columns = to_size(std::max(0, fit.w));
    if (same_width && fit.w == scaler.fit.w && columns == scaler.source_x.size()) return;
    scaler.source_x.resize(columns);
    for (int x = 0; x < fit.w; ++x)
        scaler.source_x[to_size(x)] = static_cast<int>(static_cast<std::int64_t>(x) * scaler.image_w / fit.w);
}

// Takes image's size and layout for the frame to come. False, the kept frame forgotten, when the
// image holds fewer pixels than its size says. same_shape: the kept frame has this size and layout.
bool take_shape(FrameScaler& scaler, const pc::RgbaImage& image, const PixelLayout& layout, std::size_t& count,
                bool& same_width, bool& same_shape) {
    count = to_size(std::max(0, image.width)) * to_size(std::max(0, image.height));
    if (count == 0 || image.pixels.size() < count * 4) {
        forget_frame(scaler);
        return false;
    }
    same_width = image.width == scaler.image_w;
    same_shape = same_width && image.height == scaler.image_h && layout == scaler.layout;
    scaler.image_w = image.width;
    scaler.image_h = image.height;
    scaler.layout = layout;
    return true;
}

}  // namespace

bool scaler_take_frame(FrameScaler& scaler, const pc::RgbaImage& image, const PixelLayout& layout, const FitRect& fit,
                       int max_rects) {
    scaler.changes.clear();
    std::size_t count = 0;
    bool same_width = false, same_shape = false;
    if (!take_shape(scaler, image, layout, count, same_width, same_shape)) return false;
    const bool comparable = same_shape && scaler.rgba_kept && scaler.rgba.size() == count * 4;
    scaler.pixels.resize(count);
    scaler.rgba.resize(count * 4);
    scaler.rgba_kept = true;
    if (comparable) {
        take_changed_rows(scaler, image);
        if (static_cast<int>(scaler.changes.size()) > max_rects) merge_changes(scaler.changes);
    } else {
        take_whole_frame(scaler, image);
    }
    scaler.shown = scaler.pixels.data();
    update_source_columns(scaler, fit, same_width);
    scaler.fit = fit;
    return true;
}

bool scaler_take_changes(FrameScaler& scaler, const pc::RgbaImage& image, const std::vector<pc::PixelRect>& changes,
                         const PixelLayout& layout, const FitRect& fit, int max_rects,
                         const pc::PixelRect* one_colour_outside) {
    scaler.changes.clear();
    std::size_t count = 0;
    bool same_width = false, same_shape = false;
    if (!take_shape(scaler, image, layout, count, same_width, same_shape)) return false;
    const bool in_layout = image.packing == layout;
    // A frame to build on: the image holds all of it, or the pixels kept here the frame before.
    const bool follows = same_shape && scaler.shown != nullptr && (in_layout || scaler.pixels.size() == count);
    scaler.rgba.clear();
    scaler.rgba_kept = false;
    if (in_layout) {
        scaler.pixels.clear();
        scaler.shown = reinterpret_cast<const std::uint32_t*>(image.pixels.data());
    } else {
        scaler.pixels.resize(count);
        scaler.shown = scaler.pixels.data();
    }
    if (!follows) {
        if (!in_layout) convert_rows(scaler, image, scaler_whole_image(scaler));
        scaler.changes.push_back(scaler_whole_image(scaler));
    } else {
        std::uint32_t corner = 0;
        std::memcpy(&corner, image.pixels.data(), 4);
        const std::uint32_t plain = pc::pack_pixel(layout, pc::unpack_pixel(image.packing, corner));
        for (const pc::PixelRect& change : changes) {
            const FitRect r = intersect({change.x, change.y, change.w, change.h}, scaler_whole_image(scaler));
            if (r.w == 0) continue;
            // An image in the layout is drawn from as it is.
            if (!in_layout && one_colour_outside != nullptr && disjoint(r, *one_colour_outside))
                fill_rows(scaler, r, plain);
            else if (!in_layout)
                convert_rows(scaler, image, r);
            scaler.changes.push_back(r);
        }
        if (static_cast<int>(scaler.changes.size()) > max_rects) merge_changes(scaler.changes);
    }
    update_source_columns(scaler, fit, same_width);
    scaler.fit = fit;
    return true;
}

void scaler_forget(FrameScaler& scaler) { forget_frame(scaler); }

FitRect scaler_whole_image(const FrameScaler& scaler) { return {0, 0, scaler.image_w, scaler.image_h}; }

std::uint32_t scaler_pixel(const FrameScaler& scaler, int x, int y) {
    return scaler.shown[to_size(y) * to_size(scaler.image_w) + to_size(x)];
}

FitRect scaler_output_rect(const FrameScaler& scaler, const FitRect& source, int target_w, int target_h) {
    const FitRect& fit = scaler.fit;
    const FitRect src = intersect(source, scaler_whole_image(scaler));
    if (src.w == 0 || fit.w <= 0 || fit.h <= 0 || to_size(fit.w) != scaler.source_x.size()) return {};
    const int ox0 = first_output(src.x, scaler.image_w, fit.w);
    const int ox1 = first_output(src.x + src.w, scaler.image_w, fit.w);
    const int oy0 = first_output(src.y, scaler.image_h, fit.h);
    const int oy1 = first_output(src.y + src.h, scaler.image_h, fit.h);
    return intersect({fit.x + ox0, fit.y + oy0, ox1 - ox0, oy1 - oy0}, {0, 0, target_w, target_h});
}

FitRect scaler_draw(const FrameScaler& scaler, const FitRect& source, const PixelTarget& target) {
    const FitRect& fit = scaler.fit;
    const FitRect out = scaler_output_rect(scaler, source, target.width, target.height);
    if (out.w == 0 || scaler.shown == nullptr) return {};

    const int* columns = scaler.source_x.data() + (out.x - fit.x);
    const RowScaler rows = row_scaler(columns, out.w, scaler.image_w);
    // Each image row is scaled once, into row, and put on every output row that shows it.
    std::vector<std::uint32_t> row(to_size(out.w));
    int drawn_source_y = -1;
    for (int y = out.y; y < out.y + out.h; ++y) {
        const int source_y = static_cast<int>(static_cast<std::int64_t>(y - fit.y) * scaler.image_h / fit.h);
        if (source_y != drawn_source_y) {
            const std::uint32_t* line = scaler.shown + to_size(source_y) * to_size(scaler.image_w);
            // A row of one colour (a border, a blank text row) is a fill.
            const std::uint32_t* first = line + columns[0];
            const std::uint32_t* end = line + columns[out.w - 1] + 1;
            if (std::all_of(first, end, [first](std::uint32_t p) { return p == *first; }))
                std::fill(row.begin(), row.end(), *first);
            else
                scale_row(rows, line, row.data());
            drawn_source_y = source_y;
        }
        put_row(row_at(target, y) + out.x, row.data(), out.w);
    }
    end_rows();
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
