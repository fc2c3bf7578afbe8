#include "pc/video.h"

#include <array>
#include <chrono>
#include <vector>

#include "pc/animation.h"
#include "pc/platform.h"

namespace pc {
namespace {

// The VGA DAC holds 6 bits a channel; widen them to 8 the way the DAC's output does.
constexpr std::uint8_t widen6(int v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }
constexpr Rgb rgb6(int r, int g, int b) { return Rgb{widen6(r), widen6(g), widen6(b)}; }

// The default VGA palette. Entries 32-247 are nine rings of 24 hues (blue, magenta, red, yellow,
// green, cyan, back to blue), at three intensities and three saturations each.
std::array<Rgb, kPaletteSize> make_default_palette() {
    std::array<Rgb, kPaletteSize> p{};
    constexpr int cga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (std::size_t i = 0; i < 16; ++i) p[i] = rgb6(cga[i][0], cga[i][1], cga[i][2]);
    constexpr int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (std::size_t i = 0; i < 16; ++i) p[16 + i] = rgb6(greys[i], greys[i], greys[i]);

    // Each ring's five channel levels, from its low value (the saturation) to its high one
    // (the intensity).
    constexpr int ramps[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                 {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                 {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    std::size_t next = 32;
    for (const auto& v : ramps) {
        // Around the wheel in 24 steps: which step of the ramp each channel is at.
        for (int h = 0; h < 24; ++h) {
            const int sector = h / 4, step = h % 4;
            int red = 0, green = 0, blue = 0;
            switch (sector) {
                case 0: red = step, green = 0, blue = 4; break;       // blue to magenta
                case 1: red = 4, green = 0, blue = 4 - step; break;   // magenta to red
                case 2: red = 4, green = step, blue = 0; break;       // red to yellow
                case 3: red = 4 - step, green = 4, blue = 0; break;   // yellow to green
                case 4: red = 0, green = 4, blue = step; break;       // green to cyan
                default: red = 0, green = 4 - step, blue = 4; break;  // cyan to blue
            }
            p[next++] = rgb6(v[red], v[green], v[blue]);
        }
    }
    return p;  // 248-255 stay black
}

const std::array<Rgb, kPaletteSize> kDefaultPalette = make_default_palette();

VideoMode g_mode = text_mode_80();
std::array<std::uint8_t, kTextMemoryBytes> g_text = [] {
    std::array<std::uint8_t, kTextMemoryBytes> t;
    fill_blank_cells(t.data(), t.size() / 2);
    return t;
}();
std::vector<std::uint8_t> g_framebuffer;  // indexed, or kDirectPixelBytes a pixel in direct colour
std::array<Rgb, kPaletteSize> g_palette = kDefaultPalette;
// The BIOS's normal cursor shape in its 8-line terms; the renderer fits it to 16-line cells.
constexpr std::uint8_t kNormalCursorStart = 6, kNormalCursorEnd = 7;
std::uint8_t g_cursor_start = kNormalCursorStart, g_cursor_end = kNormalCursorEnd;
int g_cursor_row = 0, g_cursor_column = 0;
std::uint8_t g_overscan = 0;
std::uint32_t g_generation = 0;
std::int64_t g_picture_drawing_since_ms = -1;
std::chrono::steady_clock::time_point g_picture_drawing_start;
std::int64_t g_last_picture_drawing_us = -1;

}  // namespace

VideoMode text_mode_80() { return VideoMode{3, ModeKind::Text, 80, 25, 16}; }
VideoMode text_mode_40() { return VideoMode{0, ModeKind::Text, 40, 25, 16}; }

void set_video_mode(const VideoMode& mode) {
    g_mode = mode;
    fill_blank_cells(g_text.data(), g_text.size() / 2);
    stop_animation();
    const std::size_t pixel_bytes = mode.kind == ModeKind::DirectColour ? kDirectPixelBytes : 1;
    if (mode.kind != ModeKind::Text && mode.width > 0 && mode.height > 0)
        g_framebuffer.assign(static_cast<std::size_t>(mode.width) * static_cast<std::size_t>(mode.height) * pixel_bytes,
                             0);
    else
        g_framebuffer.clear();
    g_palette = kDefaultPalette;
    if (mode.kind == ModeKind::Graphics && mode.colours == 2) {
        g_palette[1] = kDefaultPalette[15];
    } else if (mode.kind == ModeKind::Graphics && mode.colours == 4) {
        g_palette[1] = kDefaultPalette[11];  // the bright cyan, magenta, white set
        g_palette[2] = kDefaultPalette[13];
        g_palette[3] = kDefaultPalette[15];
    }
    g_cursor_start = kNormalCursorStart;
    g_cursor_end = kNormalCursorEnd;
    g_cursor_row = g_cursor_column = 0;
    g_overscan = 0;
    platform::mode_set(mode.number);
    display_changed();
}

const VideoMode& video_mode() { return g_mode; }
int text_columns() { return g_mode.kind == ModeKind::Text && g_mode.width == 40 ? 40 : 80; }
int text_bytes_per_row() { return text_columns() * 2; }
std::uint8_t* text_memory() { return g_text.data(); }

void fill_blank_cells(std::uint8_t* cells, std::size_t cell_count) {
    for (std::size_t i = 0; i < cell_count; ++i) {
        cells[2 * i] = ' ';
        cells[2 * i + 1] = kBlankAttribute;
    }
}

Rgb default_palette_entry(int index) { return kDefaultPalette[static_cast<std::size_t>(index & 0xFF)]; }

void set_cursor_shape(std::uint8_t start, std::uint8_t end) {
    g_cursor_start = start;
    g_cursor_end = end;
    display_changed();
}
std::uint8_t cursor_start() { return g_cursor_start; }
std::uint8_t cursor_end() { return g_cursor_end; }
bool cursor_visible() { return g_cursor_start < 0x20 && !(g_cursor_start > g_cursor_end && g_cursor_start >= 0x14); }
void place_cursor(int row, int column) {
    g_cursor_row = row;
    g_cursor_column = column;
}
void set_cursor_position(int row, int column) {
    place_cursor(row, column);
    display_changed();
}
int cursor_row() { return g_cursor_row; }
int cursor_column() { return g_cursor_column; }

void set_overscan(std::uint8_t colour) {
    g_overscan = colour;
    display_changed();
}
std::uint8_t overscan() { return g_overscan; }

void set_palette_entry(int index, Rgb colour) {
    g_palette[static_cast<std::size_t>(index & 0xFF)] = colour;
    display_changed();
}
Rgb palette_entry(int index) { return g_palette[static_cast<std::size_t>(index & 0xFF)]; }

std::uint8_t* framebuffer() {
    return g_framebuffer.empty() || g_mode.kind != ModeKind::Graphics ? nullptr : g_framebuffer.data();
}
std::uint8_t* direct_framebuffer() {
    return g_framebuffer.empty() || g_mode.kind != ModeKind::DirectColour ? nullptr : g_framebuffer.data();
}
int framebuffer_width() { return g_framebuffer.empty() ? 0 : g_mode.width; }
int framebuffer_height() { return g_framebuffer.empty() ? 0 : g_mode.height; }

void display_changed() { ++g_generation; }
std::uint32_t display_generation() { return g_generation; }

void set_picture_drawing(bool drawing) {
    const auto now = std::chrono::steady_clock::now();
    if (drawing)
        g_picture_drawing_start = now;
    else if (g_picture_drawing_since_ms >= 0)
        g_last_picture_drawing_us =
            std::chrono::duration_cast<std::chrono::microseconds>(now - g_picture_drawing_start).count();
    g_picture_drawing_since_ms = drawing ? platform::clock_ms() : -1;
}
std::int64_t picture_drawing_since_ms() { return g_picture_drawing_since_ms; }
std::int64_t last_picture_drawing_us() { return g_last_picture_drawing_us; }

}  // namespace pc
