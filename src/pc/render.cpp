#include "pc/render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "pc/animation.h"
#include "pc/font.h"
#include "pc/platform.h"
#include "pc/video.h"

namespace pc {
namespace {

constexpr std::uint8_t kOpaque = 0xFF;
constexpr int kTextPaletteMask = 0x0F;
constexpr std::size_t kTextColours = 16;  // the colours of text cells: palette entries 0-15

// One RGBA pixel as a 32-bit word whose bytes in memory are R, G, B, A.
std::uint32_t pack(Rgb c) {
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
               static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(kOpaque) << 24;
    else
        return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
               static_cast<std::uint32_t>(c.b) << 8 | kOpaque;
}

// The first N palette entries as entry gives them, packed for the image.
template <std::size_t N>
std::array<std::uint32_t, N> packed(Rgb (*entry)(int)) {
    std::array<std::uint32_t, N> colours{};
    for (std::size_t i = 0; i < N; ++i) colours[i] = pack(entry(static_cast<int>(i)));
    return colours;
}

// For every glyph row byte, the 8 pixels as all-ones (ink) or zero (paper) masks.
using RowMasks = std::array<std::array<std::uint32_t, kGlyphWidth>, 256>;
const RowMasks kRowMasks = [] {
    RowMasks m{};
    for (std::size_t bits = 0; bits < 256; ++bits)
        for (std::size_t x = 0; x < kGlyphWidth; ++x) m[bits][x] = (bits & (0x80u >> x)) != 0 ? ~0u : 0u;
    return m;
}();

// Where output goes: a pixel buffer of `stride` pixels a row, starting at (x, y).
struct Target {
    std::uint8_t* pixels;
    int stride;
    int x, y;
    std::uint8_t* at(int px, int py) const {
        return pixels + (static_cast<std::size_t>(y + py) * static_cast<std::size_t>(stride) +
                         static_cast<std::size_t>(x + px)) *
                            4;
    }
};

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

// Text cells to draw: two bytes a cell (character, attribute), bytes_per_row apart, and the 16
// text colours they take.
struct Cells {
    const std::uint8_t* memory;
    int columns, rows, bytes_per_row;
    std::array<std::uint32_t, kTextColours> colours;
};

template <int Scale>
void render_cells(const Target& t, const Cells& cells, bool blink_on) {
    constexpr int cell_width = kGlyphWidth * Scale;
    static constexpr std::uint8_t kNoInk[kGlyphHeight] = {};
    for (int row = 0; row < cells.rows; ++row) {
        for (int column = 0; column < cells.columns; ++column) {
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
}

template <int Scale>
void render_text(const Target& t, bool blink_on) {
    const int columns = text_columns(), bytes_per_row = text_bytes_per_row();
    constexpr int cell_width = kGlyphWidth * Scale;
    const auto colours = packed<kTextColours>(palette_entry);
    const std::uint8_t* memory = text_memory();
    render_cells<Scale>(t, Cells{memory, columns, kTextRows, bytes_per_row, colours}, blink_on);

    const int crow = cursor_row(), ccol = cursor_column();
    if (!blink_on || !cursor_visible() || crow < 0 || crow >= kTextRows || ccol < 0 || ccol >= columns) return;
    int first = 0, last = 0;
    cursor_rows(first, last);
    const std::uint32_t ink = colours[memory[crow * bytes_per_row + ccol * 2 + 1] & kAttrForeground];
    for (int y = first; y <= last; ++y)
        put_glyph_row<Scale>(t.at(ccol * cell_width, crow * kGlyphHeight + y), 0xFF, ink, ink);
}

// Rows of width indices, stride apart, through the palette into t at (x, y).
void render_indices(const Target& t, const std::uint8_t* src, int stride, int x, int y, int width, int height,
                    const std::array<std::uint32_t, kPaletteSize>& colours) {
    std::vector<std::uint32_t> line(static_cast<std::size_t>(width));
    for (int row = 0; row < height; ++row, src += stride) {
        for (std::size_t i = 0; i < line.size(); ++i) line[i] = colours[src[i]];
        std::memcpy(t.at(x, y + row), line.data(), line.size() * 4);
    }
}

// The framebuffer, with the frame of an animation due at now_ms over its rectangle.
void render_graphics(const Target& t, std::int64_t now_ms) {
    const auto colours = packed<kPaletteSize>(palette_entry);
    const int width = framebuffer_width(), height = framebuffer_height();
    render_indices(t, framebuffer(), width, 0, 0, width, height, colours);
    const Animation* a = animation();
    const int frame = animation_frame_at(now_ms);
    if (a == nullptr || frame < 0) return;
    const std::uint8_t* indices = a->frames[static_cast<std::size_t>(frame)].indices.data();
    render_indices(t, indices, a->width, a->x, a->y, a->width, a->height, colours);
}

void render_direct(const Target& t) {
    const int width = framebuffer_width(), height = framebuffer_height();
    const std::uint8_t* src = direct_framebuffer();
    std::vector<std::uint32_t> line(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < line.size(); ++x, src += kDirectPixelBytes)
            line[x] = pack(Rgb{src[0], src[1], src[2]});
        std::memcpy(t.at(0, y), line.data(), line.size() * 4);
    }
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

void render_into(const Target& t, bool blink_on, std::int64_t now_ms) {
    switch (video_mode().kind) {
        case ModeKind::Text:
            if (text_columns() == 40)
                render_text<2>(t, blink_on);
            else
                render_text<1>(t, blink_on);
            break;
        case ModeKind::Graphics: render_graphics(t, now_ms); break;
        case ModeKind::DirectColour: render_direct(t); break;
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
    active_size(width, height);
    size_image(out, width, height);
    if (width > 0 && height > 0) render_into(Target{out.pixels.data(), width, 0, 0}, blink_on, now_ms);
}

void render_text_screen(const std::uint8_t* cells, int columns, int rows, RgbaImage& out) {
    size_image(out, std::max(0, columns) * kGlyphWidth, std::max(0, rows) * kGlyphHeight);
    if (columns <= 0 || rows <= 0) return;
    render_cells<1>(Target{out.pixels.data(), out.width, 0, 0},
                    Cells{cells, columns, rows, columns * 2, packed<kTextColours>(default_palette_entry)}, true);
}

void render_display(DisplayFrame& out, bool blink_on) { render_display(out, blink_on, platform::clock_ms()); }

void render_display(DisplayFrame& out, bool blink_on, std::int64_t now_ms) {
    int width = 0, height = 0;
    active_size(width, height);
    const bool bordered = !video_mode().borderless;
    const int margin_x = bordered ? width / kBorderDivisor : 0, margin_y = bordered ? height / kBorderDivisor : 0;
    out.active_x = margin_x;
    out.active_y = margin_y;
    out.active_width = width;
    out.active_height = height;
    size_image(out.image, width + 2 * margin_x, height + 2 * margin_y);

    const bool text = video_mode().kind == ModeKind::Text;
    const std::uint32_t border = pack(palette_entry(text ? overscan() & kTextPaletteMask : overscan()));
    const Target whole{out.image.pixels.data(), out.image.width, 0, 0};
    const auto fill = [&whole, border](int x, int y, int w, int h) {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) std::memcpy(whole.at(col, row), &border, 4);
    };
    fill(0, 0, out.image.width, margin_y);                  // top
    fill(0, margin_y + height, out.image.width, margin_y);  // bottom
    fill(0, margin_y, margin_x, height);                    // left
    fill(margin_x + width, margin_y, margin_x, height);     // right
    if (width > 0 && height > 0) render_into(Target{whole.pixels, whole.stride, margin_x, margin_y}, blink_on, now_ms);
}

}  // namespace pc
