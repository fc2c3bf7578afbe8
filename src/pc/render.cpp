#include "pc/render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "pc/animation.h"
#include "pc/font.h"
#include "pc/platform.h"
#include "pc/render_draw.h"
#include "pc/video.h"

namespace pc {

std::uint32_t pack_pixel(const PixelPacking& packing, Rgb colour) {
    return static_cast<std::uint32_t>(colour.r) << packing.r_shift |
           static_cast<std::uint32_t>(colour.g) << packing.g_shift |
           static_cast<std::uint32_t>(colour.b) << packing.b_shift | packing.fill_bits;
}

Rgb unpack_pixel(const PixelPacking& packing, std::uint32_t pixel) {
    return Rgb{static_cast<std::uint8_t>(pixel >> packing.r_shift), static_cast<std::uint8_t>(pixel >> packing.g_shift),
               static_cast<std::uint8_t>(pixel >> packing.b_shift)};
}

namespace draw {
namespace {

constexpr int kTextPaletteMask = 0x0F;

// For every glyph row byte, the 8 pixels as all-ones (ink) or zero (paper) masks.
using RowMasks = std::array<std::array<std::uint32_t, kGlyphWidth>, 256>;
const RowMasks kRowMasks = [] {
    RowMasks m{};
    for (std::size_t bits = 0; bits < 256; ++bits)
        for (std::size_t x = 0; x < kGlyphWidth; ++x) m[bits][x] = (bits & (0x80u >> x)) != 0 ? ~0u : 0u;
    return m;
}();

// Rows of the 16-line cell that an 8-line BIOS cursor shape covers: underline shapes sit at the
// bottom of the cell, taller ones are stretched to fit.
void cursor_rows(int& first, int& last) {
    const int start = cursor_start() & 0x1F, end = cursor_end() & 0x1F;
    if (end < 8 && start >= 4) {
        first = start + 7;
        last = end + 7;
    } else if (end < 8) {
        first = start * 2;
        last = end * 2 + 1;
    } else {
        first = start;
        last = std::min(end, kGlyphHeight - 1);
    }
}

// One glyph row of a cell, each font pixel scale pixels wide.
template <int Scale>
void put_glyph_row(std::uint8_t* dst, std::uint8_t bits, std::uint32_t fg, std::uint32_t bg) {
    std::uint32_t row[static_cast<std::size_t>(kGlyphWidth * Scale)];
    const auto& mask = kRowMasks[bits];
    const std::uint32_t diff = fg ^ bg;
    for (int x = 0; x < kGlyphWidth; ++x)
        for (int s = 0; s < Scale; ++s) row[x * Scale + s] = bg ^ (diff & mask[static_cast<std::size_t>(x)]);
    std::memcpy(dst, row, sizeof row);
}

// Text cells to draw: two bytes a cell (character, attribute), bytes_per_row apart, and the text
// colours they take (the first 16 of colours).
struct Cells {
    const std::uint8_t* memory;
    int bytes_per_row;
    const Colours& colours;
};

// Cells [column0, column1) of row `row`.
template <int Scale>
void render_cells(const Target& t, const Cells& cells, int row, int column0, int column1, bool blink_on) {
    constexpr int cell_width = kGlyphWidth * Scale;
    static constexpr std::uint8_t kNoInk[kGlyphHeight] = {};
    for (int column = column0; column < column1; ++column) {
        const std::uint8_t* cell =
            cells.memory + std::ptrdiff_t{row} * cells.bytes_per_row + std::ptrdiff_t{column} * 2;
        const std::uint8_t attr = cell[1];
        const std::uint32_t fg = cells.colours[attr & kAttrForeground];
        const std::uint32_t bg = cells.colours[(attr & kAttrBackground) >> 4];
        const std::uint8_t* rows = (attr & kAttrBlink) != 0 && !blink_on ? kNoInk : glyph(cell[0]);
        for (int y = 0; y < kGlyphHeight; ++y)
            put_glyph_row<Scale>(t.at(column * cell_width, row * kGlyphHeight + y), rows[y], fg, bg);
    }
}

template <int Scale>
void render_text_cells(const Target& t, int row, int column0, int column1, bool blink_on, const Colours& colours) {
    const int columns = text_columns(), bytes_per_row = text_bytes_per_row();
    constexpr int cell_width = kGlyphWidth * Scale;
    const std::uint8_t* memory = text_memory();
    render_cells<Scale>(t, Cells{memory, bytes_per_row, colours}, row, column0, column1, blink_on);

    const int crow = cursor_row(), ccol = cursor_column();
    if (!blink_on || !cursor_visible() || crow != row || ccol < column0 || ccol >= column1 || ccol >= columns) return;
    int first = 0, last = 0;
    cursor_rows(first, last);
    const std::uint32_t ink = colours[memory[crow * bytes_per_row + ccol * 2 + 1] & kAttrForeground];
    for (int y = first; y <= last; ++y)
        put_glyph_row<Scale>(t.at(ccol * cell_width, crow * kGlyphHeight + y), 0xFF, ink, ink);
}

}  // namespace

Colours palette_colours(const PixelPacking& packing) {
    Colours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = pack_pixel(packing, palette_entry(static_cast<int>(i)));
    return colours;
}

void active_size(int& width, int& height) {
    if (video_mode().kind == ModeKind::Text) {
        width = kTextPixelWidth;
        height = kTextPixelHeight;
    } else {
        width = framebuffer_width();
        height = framebuffer_height();
    }
}

std::uint32_t border_pixel(const Colours& colours) {
    const bool text = video_mode().kind == ModeKind::Text;
    return colours[text ? overscan() & kTextPaletteMask : overscan()];
}

void fill(const Target& t, int x, int y, int w, int h, std::uint32_t pixel) {
    if (w <= 0 || h <= 0) return;
    const std::vector<std::uint32_t> line(static_cast<std::size_t>(w), pixel);
    for (int row = y; row < y + h; ++row) std::memcpy(t.at(x, row), line.data(), line.size() * 4);
}

void text_cells(const Target& t, int row, int column0, int column1, bool blink_on, const Colours& colours) {
    if (text_columns() == 40)
        render_text_cells<2>(t, row, column0, column1, blink_on, colours);
    else
        render_text_cells<1>(t, row, column0, column1, blink_on, colours);
}

void indexed_span(const Target& t, const std::uint8_t* row, int y, int x0, int x1, const Colours& colours) {
    // One lookup a pixel, its word stored straight into the target, four at a time.
    auto* out = reinterpret_cast<std::uint32_t*>(t.at(x0, y));
    const std::uint32_t* table = colours.data();
    row += x0;
    const int count = x1 - x0;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::uint32_t a = table[row[i]], b = table[row[i + 1]], c = table[row[i + 2]], d = table[row[i + 3]];
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    for (; i < count; ++i) out[i] = table[row[i]];
}

void direct_span(const Target& t, const std::uint8_t* row, int y, int x0, int x1, const PixelPacking& packing) {
    std::uint8_t* out = t.at(x0, y);
    row += std::ptrdiff_t{x0} * kDirectPixelBytes;
    for (int x = x0; x < x1; ++x, out += 4, row += kDirectPixelBytes) {
        const std::uint32_t pixel = pack_pixel(packing, Rgb{row[0], row[1], row[2]});
        std::memcpy(out, &pixel, 4);
    }
}

}  // namespace draw

namespace {

using draw::Target;

// The framebuffer, with the frame of an animation due at now_ms over its rectangle.
void render_graphics(const Target& t, std::int64_t now_ms, const draw::Colours& colours) {
    const int width = framebuffer_width(), height = framebuffer_height();
    const std::uint8_t* src = framebuffer();
    for (int y = 0; y < height; ++y) draw::indexed_span(t, src + std::ptrdiff_t{y} * width, y, 0, width, colours);
    const Animation* a = animation();
    const int frame = animation_frame_at(now_ms);
    if (a == nullptr || frame < 0) return;
    const std::uint8_t* indices = a->frames[static_cast<std::size_t>(frame)].indices.data();
    const Target over{t.pixels, t.stride, t.x + a->x, t.y + a->y};
    for (int y = 0; y < a->height; ++y)
        draw::indexed_span(over, indices + std::ptrdiff_t{y} * a->width, y, 0, a->width, colours);
}

void render_direct(const Target& t, const PixelPacking& packing) {
    const int width = framebuffer_width(), height = framebuffer_height();
    const std::uint8_t* src = direct_framebuffer();
    for (int y = 0; y < height; ++y)
        draw::direct_span(t, src + std::ptrdiff_t{y} * width * kDirectPixelBytes, y, 0, width, packing);
}

void render_into(const Target& t, bool blink_on, std::int64_t now_ms, const PixelPacking& packing) {
    const draw::Colours colours = draw::palette_colours(packing);
    switch (video_mode().kind) {
        case ModeKind::Text:
            for (int row = 0; row < kTextRows; ++row) draw::text_cells(t, row, 0, text_columns(), blink_on, colours);
            break;
        case ModeKind::Graphics: render_graphics(t, now_ms, colours); break;
        case ModeKind::DirectColour: render_direct(t, packing); break;
    }
}

void size_image(RgbaImage& image, int width, int height) {
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

}  // namespace

void render_active(RgbaImage& out, bool blink_on) { render_active(out, blink_on, platform::clock_ms()); }

void render_active(RgbaImage& out, bool blink_on, std::int64_t now_ms) {
    int width = 0, height = 0;
    draw::active_size(width, height);
    size_image(out, width, height);
    if (width > 0 && height > 0) render_into(Target{out.pixels.data(), width, 0, 0}, blink_on, now_ms, out.packing);
}

void render_text_screen(const std::uint8_t* cells, int columns, int rows, RgbaImage& out) {
    std::vector<PixelRect> changes;
    render_text_screen_changes(cells, nullptr, columns, rows, out, changes);
}

void render_text_screen_changes(const std::uint8_t* cells, const std::uint8_t* before, int columns, int rows,
                                RgbaImage& out, std::vector<PixelRect>& changes) {
    changes.clear();
    const int width = std::max(0, columns) * kGlyphWidth, height = std::max(0, rows) * kGlyphHeight;
    if (out.width != width || out.height != height) before = nullptr;
    size_image(out, width, height);
    if (columns <= 0 || rows <= 0) return;
    const draw::Colours colours = [&out] {
        draw::Colours c{};
        for (std::size_t i = 0; i < c.size(); ++i)
            c[i] = pack_pixel(out.packing, default_palette_entry(static_cast<int>(i)));
        return c;
    }();
    const Target t{out.pixels.data(), out.width, 0, 0};
    const draw::Cells all{cells, columns * 2, colours};
    const std::size_t row_bytes = static_cast<std::size_t>(columns) * 2;
    for (int row = 0; row < rows; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * row_bytes;
        int first = 0, last = columns;  // the changed cells [first, last) of the row
        if (before != nullptr) {
            if (std::memcmp(cells + at, before + at, row_bytes) == 0) continue;
            while (std::memcmp(cells + at + 2 * static_cast<std::size_t>(first),
                               before + at + 2 * static_cast<std::size_t>(first), 2) == 0)
                ++first;
            while (std::memcmp(cells + at + 2 * static_cast<std::size_t>(last - 1),
                               before + at + 2 * static_cast<std::size_t>(last - 1), 2) == 0)
                --last;
        }
        draw::render_cells<1>(t, all, row, first, last, true);
        changes.push_back({first * kGlyphWidth, row * kGlyphHeight, (last - first) * kGlyphWidth, kGlyphHeight});
    }
}

void render_display(DisplayFrame& out, bool blink_on) { render_display(out, blink_on, platform::clock_ms()); }

void render_display(DisplayFrame& out, bool blink_on, std::int64_t now_ms) {
    int width = 0, height = 0;
    draw::active_size(width, height);
    const bool bordered = !video_mode().borderless;
    const int margin_x = bordered ? width / kBorderDivisor : 0, margin_y = bordered ? height / kBorderDivisor : 0;
    out.active_x = margin_x;
    out.active_y = margin_y;
    out.active_width = width;
    out.active_height = height;
    size_image(out.image, width + 2 * margin_x, height + 2 * margin_y);

    const std::uint32_t border = draw::border_pixel(draw::palette_colours(out.image.packing));
    const Target whole{out.image.pixels.data(), out.image.width, 0, 0};
    for (const PixelRect& r : border_rects(out)) draw::fill(whole, r.x, r.y, r.w, r.h, border);
    if (width > 0 && height > 0)
        render_into(Target{whole.pixels, whole.stride, margin_x, margin_y}, blink_on, now_ms, out.image.packing);
}

std::array<PixelRect, 4> border_rects(const DisplayFrame& frame) {
    const int w = frame.image.width, mx = frame.active_x, my = frame.active_y;
    const int aw = frame.active_width, ah = frame.active_height;
    return {PixelRect{0, 0, w, my}, PixelRect{0, my + ah, w, frame.image.height - my - ah}, PixelRect{0, my, mx, ah},
            PixelRect{mx + aw, my, w - mx - aw, ah}};
}

}  // namespace pc
