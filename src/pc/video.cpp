#include "pc/video.h"

#include <array>
#include <vector>

#include "pc/host.h"

namespace pc {
namespace {
VideoMode g_mode = text_mode_80();
std::array<std::uint8_t, kTextMemoryBytes> g_text{};
std::vector<std::uint8_t> g_framebuffer;
std::array<Rgb, 256> g_palette{};
std::uint8_t g_cursor_start = 6, g_cursor_end = 7;
int g_cursor_row = 0, g_cursor_column = 0;
std::uint8_t g_overscan = 0;
std::uint32_t g_generation = 0;
}  // namespace

VideoMode text_mode_80() { return VideoMode{3, ModeKind::Text, 80, 25, 16}; }
VideoMode text_mode_40() { return VideoMode{0, ModeKind::Text, 40, 25, 16}; }

void set_video_mode(const VideoMode& mode) {
    g_mode = mode;
    g_text.fill(0);
    for (std::size_t i = 1; i < g_text.size(); i += 2) g_text[i] = 0x07;
    for (std::size_t i = 0; i < g_text.size(); i += 2) g_text[i] = ' ';
    if (mode.kind == ModeKind::Graphics)
        g_framebuffer.assign(static_cast<std::size_t>(mode.width) * static_cast<std::size_t>(mode.height), 0);
    else
        g_framebuffer.clear();
    g_cursor_start = 6;
    g_cursor_end = 7;
    g_cursor_row = g_cursor_column = 0;
    g_overscan = 0;
    host::mode_set(mode.number);
    display_changed();
}

const VideoMode& video_mode() { return g_mode; }
std::uint8_t* text_memory() { return g_text.data(); }

void set_cursor_shape(std::uint8_t start, std::uint8_t end) {
    g_cursor_start = start;
    g_cursor_end = end;
    display_changed();
}
std::uint8_t cursor_start() { return g_cursor_start; }
std::uint8_t cursor_end() { return g_cursor_end; }
bool cursor_visible() { return g_cursor_start < 0x20 && !(g_cursor_start > g_cursor_end && g_cursor_start >= 0x14); }
void set_cursor_position(int row, int column) {
    g_cursor_row = row;
    g_cursor_column = column;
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

std::uint8_t* framebuffer() { return g_framebuffer.data(); }
int framebuffer_width() { return g_mode.kind == ModeKind::Graphics ? g_mode.width : 0; }
int framebuffer_height() { return g_mode.kind == ModeKind::Graphics ? g_mode.height : 0; }

void display_changed() {
    ++g_generation;
    host::display_changed();
}
std::uint32_t display_generation() { return g_generation; }

}  // namespace pc
