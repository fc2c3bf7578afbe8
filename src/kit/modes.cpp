// Video modes, the SVGA switch and the text-screen reset.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "kit/gif_cache.h"
#include "kit/kit.h"
#include "kit/mode_table.h"
#include "pc/console_out.h"
#include "pc/video.h"
#include "pc/wide_display.h"

namespace kit {
namespace {

using pc::ModeKind;

// Pages: text modes have the BIOS's 8; graphics pages are what 64 KB a plane (planar and CGA
// modes: 16 KB) or 1 MB of SVGA memory hold, as the adapters had them; the direct-colour mode has
// the 4 MB of a true-colour adapter.
constexpr std::array<ModeInfo, 15> kModes{{
    {0, ModeKind::Text, 40, 25, 16, 8, false},
    {3, ModeKind::Text, 80, 25, 16, 8, false},
    {4, ModeKind::Graphics, 320, 200, 4, 1, false},
    {6, ModeKind::Graphics, 640, 200, 2, 1, false},
    {13, ModeKind::Graphics, 320, 200, 16, 8, false},
    {14, ModeKind::Graphics, 640, 200, 16, 4, false},
    {16, ModeKind::Graphics, 640, 350, 16, 2, false},
    {17, ModeKind::Graphics, 640, 480, 2, 1, false},
    {18, ModeKind::Graphics, 640, 480, 16, 1, false},
    {20, ModeKind::Graphics, 320, 200, 256, 4, false},
    {24, ModeKind::Graphics, 640, 400, 256, 4, true},
    {25, ModeKind::Graphics, 640, 480, 256, 3, true},
    {26, ModeKind::Graphics, 800, 600, 256, 2, true},
    {27, ModeKind::Graphics, 1024, 768, 256, 1, true},
    {28, ModeKind::DirectColour, 1024, 768, 1 << 24, 1, true},
}};

bool g_svga_enabled = false;

// The wide direct-colour mode as the display stands at the last look (find_mode refreshes it).
ModeInfo g_wide_mode{kKitWideTrueColour, ModeKind::DirectColour, 0, 0, 1 << 24, 1, true, true};

constexpr char kEraseDisplay[] = "\x1b[2J";

}  // namespace

std::span<const ModeInfo> mode_table() { return kModes; }

WideModeSize wide_mode_size(int display_w, int display_h) {
    // 4:3 or taller (or no display): the 4:3 modes already fill it as well as a mode can.
    if (display_w < 1 || display_h < 1 ||
        static_cast<std::int64_t>(display_w) * 3 <= static_cast<std::int64_t>(display_h) * 4)
        return {};
    // The display's own size up to the bound; beyond it, the bound at the display's aspect.
    const int w = std::min(kMaxWideModeWidth, display_w);
    const auto h = static_cast<int>(
        std::min<std::int64_t>(display_h, (static_cast<std::int64_t>(w) * display_h + display_w / 2) / display_w));
    if (h < 1) return {};
    return {w, h};
}

const ModeInfo* find_mode(int number) {
    if (number == kKitWideTrueColour) {
        const pc::WideDisplay display = pc::wide_display();
        const WideModeSize size = wide_mode_size(display.width, display.height);
        if (size.width == 0) return nullptr;
        g_wide_mode.width = size.width;
        g_wide_mode.height = size.height;
        return &g_wide_mode;
    }
    for (const ModeInfo& mode : kModes)
        if (mode.number == number) return &mode;
    return nullptr;
}

bool mode_available(const ModeInfo& mode) { return !mode.svga || g_svga_enabled; }

}  // namespace kit

int kit_set_mode(int mode) {
    const kit::ModeInfo* info = kit::find_mode(mode);
    if (info == nullptr || !kit::mode_available(*info)) return -1;
    pc::set_video_mode(
        pc::VideoMode{info->number, info->kind, info->width, info->height, info->colours, info->borderless});
    return 0;
}

int kit_test_mode(int mode, int pages) {
    const kit::ModeInfo* info = kit::find_mode(mode);
    if (info == nullptr || pages < 1) return 0;
    return kit::mode_available(*info) && pages <= info->pages ? 1 : 0;
}

int kit_svga_init(int) {
    // The virtual adapter always has a VESA-capable BIOS, whatever the method asked for.
    kit::g_svga_enabled = true;
    return 0;
}

int kit_reset() {
    const pc::VideoMode& mode = pc::video_mode();
    if (mode.kind != pc::ModeKind::Text) return 0;
    pc::console_write(kit::kEraseDisplay, std::strlen(kit::kEraseDisplay));
    // A console that printed the sequence instead of obeying it moved the cursor on.
    if (pc::cursor_row() == 0 && pc::cursor_column() == 0) return 0;
    // The mode's rows lie one after another in text memory, so its cells are one run from the top.
    const std::size_t cells = static_cast<std::size_t>(mode.width) * static_cast<std::size_t>(mode.height);
    pc::fill_blank_cells(pc::text_memory(), cells);
    pc::display_changed();
    return 0;
}

void kit_reset_state() {
    kit::g_svga_enabled = false;
    kit::clear_gif_cache();
}
