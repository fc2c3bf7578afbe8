#include "console/console.h"

#include <cstring>
#include <optional>

#include "pc/game_port.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/vga_registers.h"
#include "pc/video.h"

namespace {

// The cursor shape that hides the cursor: start line 0x14 above end line 0.
constexpr std::uint8_t kHiddenCursorStart = 0x14;
constexpr std::uint8_t kHiddenCursorEnd = 0;
// Monochrome text: no border to colour.
constexpr int kMonochromeTextMode = 7;
constexpr std::uint8_t kBlank = ' ';

struct CursorShape {
    std::uint8_t start = 0;
    std::uint8_t end = 0;
};

struct BorderState {
    bool active = false;  // set by video_init
    bool on = false;
    std::uint8_t colour = 0;
    std::optional<std::uint8_t> last_sent;  // since video_init
};

struct ConsoleState {
    std::uint8_t active_page = 0;
    CursorShape saved_cursor;
    int recorded_mode = -1;
    BorderState border;
};

ConsoleState g_console;

void show_border() {
    BorderState& b = g_console.border;
    if (!b.active || g_console.recorded_mode == kMonochromeTextMode) return;
    const std::uint8_t colour = b.on ? b.colour : 0;
    if (b.last_sent == colour) return;
    b.last_sent = colour;
    // The virtual adapter is a VGA: the colour goes to the overscan register unchanged.
    pc::write_overscan_register(colour);
}

// Writes one cell at a byte offset of the text memory; cells beyond its end are dropped.
void put_cell(std::size_t offset, std::uint8_t character, std::uint8_t attribute) {
    if (offset + 1 >= pc::kTextMemoryBytes) return;
    std::uint8_t* memory = pc::text_memory();
    memory[offset] = character;
    memory[offset + 1] = attribute;
}

std::size_t cell_offset(int column, int row) {
    return static_cast<std::size_t>(row - 1) * pc::kTextBytesPerRow80 + static_cast<std::size_t>(column - 1) * 2;
}

}  // namespace

std::uint8_t port_present() { return (pc::game_port_read() & pc::kGamePortAxisLines) == 0 ? 1 : 0; }

void put_text_block(const std::uint8_t* cells, std::uint8_t column, std::uint8_t row, std::uint8_t width,
                    std::uint8_t height) {
    if (cells == nullptr || column < 1 || row < 1) return;
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 2;
    for (int k = 0; k < height; ++k) {
        const std::size_t offset = cell_offset(column, row + k);
        if (offset + row_bytes > pc::kTextMemoryBytes) break;
        std::memcpy(pc::text_memory() + offset, cells + static_cast<std::size_t>(k) * row_bytes, row_bytes);
    }
    pc::display_changed();
}

std::uint16_t mouse_buttons() { return pc::mouse_button_state(); }

std::uint16_t mouse_reset() { return pc::mouse_present() ? pc::kMouseButtonCount : 0; }

void mouse_hide() { pc::mouse_set_pointer_hidden(true); }

void flush_keyboard() { pc::flush_keys(); }

void caps_lock_on() { pc::keyboard_flags_set(pc::kFlagCapsLock); }
void caps_lock_off() { pc::keyboard_flags_clear(pc::kFlagCapsLock); }
void num_lock_on() { pc::keyboard_flags_set(pc::kFlagNumLock); }
void num_lock_off() { pc::keyboard_flags_clear(pc::kFlagNumLock); }
void scroll_lock_on() { pc::keyboard_flags_set(pc::kFlagScrollLock); }
void scroll_lock_off() { pc::keyboard_flags_clear(pc::kFlagScrollLock); }

void cursor_hide() {
    g_console.saved_cursor = CursorShape{pc::cursor_start(), pc::cursor_end()};
    pc::set_cursor_shape(kHiddenCursorStart, kHiddenCursorEnd);
}

void cursor_restore() { pc::set_cursor_shape(g_console.saved_cursor.start, g_console.saved_cursor.end); }

void locate(std::uint8_t column, std::uint8_t row) {
    // Only page 0 exists on the virtual adapter, so the active page is always it.
    pc::set_cursor_position(row - 1, column - 1);
}

void put_centered(const char* text, std::uint8_t column, std::uint8_t row, std::uint8_t width, std::uint8_t fill_attr,
                  std::uint8_t text_attr) {
    if (text == nullptr || column < 1 || row < 1) return;
    const std::size_t length = std::strlen(text);
    std::size_t left = 0;
    std::size_t right = 0;
    if (length <= width) {
        left = (width - length) / 2;
        right = width - length - left;
    }
    // Consecutive cells: past column 80 they continue on the next row.
    std::size_t offset = cell_offset(column, row);
    for (std::size_t i = 0; i < left; ++i, offset += 2) put_cell(offset, kBlank, fill_attr);
    for (std::size_t i = 0; i < length; ++i, offset += 2)
        put_cell(offset, static_cast<std::uint8_t>(text[i]), text_attr);
    for (std::size_t i = 0; i < right; ++i, offset += 2) put_cell(offset, kBlank, fill_attr);
    pc::display_changed();
}

void video_init() {
    g_console.recorded_mode = pc::video_mode().number & 0x7F;
    g_console.active_page = 0;
    BorderState& b = g_console.border;
    b.active = true;
    b.colour = pc::overscan();
    b.on = b.colour != 0;
    b.last_sent.reset();
}

void border_off() {
    g_console.border.on = false;
    show_border();
}

void border_on() {
    g_console.border.on = true;
    show_border();
}

void set_border(std::uint8_t colour) {
    g_console.border.colour = colour;
    show_border();
}

void reset_console_state() { g_console = ConsoleState{}; }
