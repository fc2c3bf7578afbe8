#include "pc/ansi_driver.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pc/video.h"

namespace pc {
namespace {

constexpr std::uint8_t kBel = 0x07, kBs = 0x08, kTab = 0x09, kLf = 0x0A, kCr = 0x0D, kSub = 0x1A, kEsc = 0x1B;
constexpr std::uint8_t kCsiOpen = '[';
constexpr int kTabStop = 8;
constexpr std::size_t kMaxParams = 16;
constexpr int kMaxParamValue = 9999;
constexpr std::size_t kMaxSequenceBytes = 128;
constexpr int kWrapModeParam = 7;

// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white) as CGA colours.
constexpr std::uint8_t kAnsiToCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

enum class State : std::uint8_t { Ground, Escape, Params, Quoted };

struct Style {
    std::uint8_t foreground = 7;  // CGA colour 0-7
    std::uint8_t background = 0;  // CGA colour 0-7
    bool bright = false, blink = false, reverse = false, concealed = false;
};

struct Driver {
    // Kept between writes.
    State state = State::Ground;
    std::array<int, kMaxParams> params{};
    std::size_t param_count = 0;  // parameters started so far, at most kMaxParams
    bool params_full = false;     // a 17th parameter began: the rest are not kept
    bool marked = false;          // a private marker (= ? < >) or intermediate byte came
    std::uint8_t quote = 0;
    std::size_t sequence_bytes = 0;
    Style style;
    bool saved = false;
    int saved_row = 0, saved_column = 0;
    bool wrap = true;
    // Set up by each write.
    std::uint8_t* cells = nullptr;
    int columns = 80, rows = kTextRows;
    int row = 0, column = 0;
};

Driver g;

int param(std::size_t i) { return i < g.param_count ? g.params[i] : 0; }
// A count or a 1-based coordinate: missing and 0 both mean 1.
int param_at_least_1(std::size_t i) { return std::max(1, param(i)); }

std::uint8_t attribute_of(const Style& s) {
    std::uint8_t fg = s.reverse ? s.background : s.foreground;
    const std::uint8_t bg = s.reverse ? s.foreground : s.background;
    bool bright = s.bright;
    if (s.concealed) {
        fg = bg;
        bright = false;
    }
    return static_cast<std::uint8_t>((s.blink ? kAttrBlink : 0) | bg << 4 | (bright ? kAttrBright : 0) | fg);
}

void blank_cells(int from, int to) {  // linear cell indices, to exclusive
    const std::uint8_t attr = attribute_of(g.style);
    for (int i = from; i < to; ++i) {
        g.cells[2 * i] = ' ';
        g.cells[2 * i + 1] = attr;
    }
}

int cursor_index() { return g.row * g.columns + g.column; }

void scroll_up() {
    const auto row_bytes = static_cast<std::size_t>(g.columns) * 2;
    std::memmove(g.cells, g.cells + row_bytes, row_bytes * static_cast<std::size_t>(g.rows - 1));
    blank_cells((g.rows - 1) * g.columns, g.rows * g.columns);
}

void next_line() {
    if (++g.row >= g.rows) {
        scroll_up();
        g.row = g.rows - 1;
    }
}

void draw(std::uint8_t character) {
    const int i = cursor_index();
    g.cells[2 * i] = character;
    g.cells[2 * i + 1] = attribute_of(g.style);
    if (++g.column < g.columns) return;
    if (g.wrap) {
        g.column = 0;
        next_line();
    } else {
        g.column = g.columns - 1;
    }
}

void tab() {
    const int stop = std::min((g.column / kTabStop + 1) * kTabStop, g.columns - 1);
    while (g.column < stop) draw(' ');
}

// Ground state: one byte of text or a control.
void ground(std::uint8_t b) {
    switch (b) {
        case kBel:
        case kSub: return;
        case kBs: g.column = std::max(0, g.column - 1); return;
        case kTab: tab(); return;
        case kLf:
            g.column = 0;
            next_line();
            return;
        case kCr: g.column = 0; return;
        case kEsc: g.state = State::Escape; return;
        default: draw(b);
    }
}

// --- One function per sequence kind. ---

void cursor_position() {
    g.row = std::min(param_at_least_1(0), g.rows) - 1;
    g.column = std::min(param_at_least_1(1), g.columns) - 1;
}

void move_cursor(int row_step, int column_step) {
    const int n = param_at_least_1(0);
    g.row = std::clamp(g.row + row_step * n, 0, g.rows - 1);
    g.column = std::clamp(g.column + column_step * n, 0, g.columns - 1);
}

void save_cursor() {
    g.saved = true;
    g.saved_row = g.row;
    g.saved_column = g.column;
}

void restore_cursor() {
    if (!g.saved) return;
    g.row = std::min(g.saved_row, g.rows - 1);
    g.column = std::min(g.saved_column, g.columns - 1);
}

void erase_display() {
    const int end = g.rows * g.columns;
    switch (param(0)) {
        case 0: blank_cells(cursor_index(), end); break;
        case 1: blank_cells(0, cursor_index() + 1); break;
        case 2:
            blank_cells(0, end);
            g.row = g.column = 0;
            break;
        default: break;
    }
}

void erase_line() {
    const int start = g.row * g.columns, end = start + g.columns;
    switch (param(0)) {
        case 0: blank_cells(cursor_index(), end); break;
        case 1: blank_cells(start, cursor_index() + 1); break;
        case 2: blank_cells(start, end); break;
        default: break;
    }
}

void apply_attribute(int p, Style& s) {
    if (p >= 30 && p <= 37) {
        s.foreground = kAnsiToCga[p - 30];
    } else if (p >= 40 && p <= 47) {
        s.background = kAnsiToCga[p - 40];
    } else {
        switch (p) {
            case 0: s = Style{}; break;
            case 1: s.bright = true; break;
            case 2:
            case 22: s.bright = false; break;
            case 5: s.blink = true; break;
            case 25: s.blink = false; break;
            case 7: s.reverse = true; break;
            case 27: s.reverse = false; break;
            case 8: s.concealed = true; break;
            case 28: s.concealed = false; break;
            case 39: s.foreground = Style{}.foreground; break;
            case 49: s.background = Style{}.background; break;
            default: break;  // other renditions: not on this adapter
        }
    }
}

void select_graphic_rendition() {
    if (g.param_count == 0) apply_attribute(0, g.style);
    for (std::size_t i = 0; i < g.param_count; ++i) apply_attribute(g.params[i], g.style);
}

void set_wrap(bool on) {
    if (param(0) == kWrapModeParam) g.wrap = on;
}

struct Sequence {
    std::uint8_t final;
    bool takes_marker;  // also obeyed after a private marker
    void (*run)();
};

// Final 'p' (key reassignment on DOS) and every final not listed are ignored.
constexpr Sequence kSequences[] = {
    {'H', false, cursor_position},
    {'f', false, cursor_position},
    {'A', false, [] { move_cursor(-1, 0); }},
    {'B', false, [] { move_cursor(1, 0); }},
    {'C', false, [] { move_cursor(0, 1); }},
    {'D', false, [] { move_cursor(0, -1); }},
    {'s', false, save_cursor},
    {'u', false, restore_cursor},
    {'J', false, erase_display},
    {'K', false, erase_line},
    {'m', false, select_graphic_rendition},
    {'h', true, [] { set_wrap(true); }},
    {'l', true, [] { set_wrap(false); }},
};

void dispatch(std::uint8_t final) {
    for (const Sequence& s : kSequences) {
        if (s.final == final && (!g.marked || s.takes_marker)) {
            s.run();
            return;
        }
    }
}

void start_sequence() {
    g.state = State::Params;
    g.params.fill(0);
    g.param_count = 0;
    g.params_full = false;
    g.marked = false;
    g.sequence_bytes = 0;
}

void begin_param_if_none() {
    if (g.param_count == 0) g.param_count = 1;
}

void next_param() {
    begin_param_if_none();
    if (g.param_count < kMaxParams)
        ++g.param_count;
    else
        g.params_full = true;
}

void add_digit(std::uint8_t b) {
    begin_param_if_none();
    if (g.params_full) return;
    int& p = g.params[g.param_count - 1];
    p = std::min(kMaxParamValue, p * 10 + (b - '0'));
}

void escape(std::uint8_t b) {
    if (b == kCsiOpen) {
        start_sequence();
        return;
    }
    g.state = State::Ground;  // ESC followed by anything else: the ESC is dropped
    ground(b);
}

void params(std::uint8_t b) {
    if (++g.sequence_bytes > kMaxSequenceBytes) {
        g.state = State::Ground;
        return;
    }
    if (b >= '0' && b <= '9') {
        add_digit(b);
    } else if (b == ';') {
        next_param();
    } else if (b == '"' || b == '\'') {
        begin_param_if_none();
        g.quote = b;
        g.state = State::Quoted;
    } else if ((b >= '<' && b <= '?') || (b >= 0x20 && b <= 0x2F)) {
        g.marked = true;
    } else if (b >= 0x40 && b <= 0x7E) {
        g.state = State::Ground;
        dispatch(b);
    } else {
        g.state = State::Ground;  // a control or non-ASCII byte breaks the sequence
        ground(b);
    }
}

void quoted(std::uint8_t b) {
    if (++g.sequence_bytes > kMaxSequenceBytes)
        g.state = State::Ground;
    else if (b == g.quote)
        g.state = State::Params;
}

}  // namespace

void ansi_write(const std::uint8_t* bytes, std::size_t count) {
    g.cells = text_memory();
    g.columns = text_columns();
    g.rows = kTextRows;
    g.row = std::clamp(cursor_row(), 0, g.rows - 1);
    g.column = std::clamp(cursor_column(), 0, g.columns - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        switch (g.state) {
            case State::Ground: ground(b); break;
            case State::Escape: escape(b); break;
            case State::Params: params(b); break;
            case State::Quoted: quoted(b); break;
        }
    }
    place_cursor(g.row, g.column);
}

void ansi_set_foreground(std::uint8_t colour) {
    g.style.foreground = colour & 0x07;
    g.style.bright = (colour & kAttrBright) != 0;
}

void ansi_reset() { g = Driver{}; }

}  // namespace pc
