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

Driver ansi;

int param(std::size_t i) { return i < ansi.param_count ? ansi.params[i] : 0; }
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
    const std::uint8_t attr = attribute_of(ansi.style);
    for (int i = from; i < to; ++i) {
        ansi.cells[std::ptrdiff_t{2} * i] = ' ';
        ansi.cells[std::ptrdiff_t{2} * i + 1] = attr;
    }
}

int cursor_index() { return ansi.row * ansi.columns + ansi.column; }

void scroll_up() {
    const auto row_bytes = static_cast<std::size_t>(ansi.columns) * 2;
    std::memmove(ansi.cells, ansi.cells + row_bytes, row_bytes * static_cast<std::size_t>(ansi.rows - 1));
    blank_cells((ansi.rows - 1) * ansi.columns, ansi.rows * ansi.columns);
}

void next_line() {
    if (++ansi.row >= ansi.rows) {
        scroll_up();
        ansi.row = ansi.rows - 1;
    }
}

void draw(std::uint8_t character) {
    const int i = cursor_index();
    ansi.cells[std::ptrdiff_t{2} * i] = character;
    ansi.cells[std::ptrdiff_t{2} * i + 1] = attribute_of(ansi.style);
    if (++ansi.column < ansi.columns) return;
    if (ansi.wrap) {
        ansi.column = 0;
        next_line();
    } else {
        ansi.column = ansi.columns - 1;
    }
}

void tab() {
    const int stop = std::min((ansi.column / kTabStop + 1) * kTabStop, ansi.columns - 1);
    while (ansi.column < stop) draw(' ');
}

// Ground state: one byte of text or a control.
void ground(std::uint8_t b) {
    switch (b) {
        case kBel:
        case kSub: return;
        case kBs: ansi.column = std::max(0, ansi.column - 1); return;
        case kTab: tab(); return;
        case kLf:
            ansi.column = 0;
            next_line();
            return;
        case kCr: ansi.column = 0; return;
        case kEsc: ansi.state = State::Escape; return;
        default: draw(b);
    }
}

// --- One function per sequence kind. ---

void cursor_position() {
    ansi.row = std::min(param_at_least_1(0), ansi.rows) - 1;
    ansi.column = std::min(param_at_least_1(1), ansi.columns) - 1;
}

void move_cursor(int row_step, int column_step) {
    const int n = param_at_least_1(0);
    ansi.row = std::clamp(ansi.row + row_step * n, 0, ansi.rows - 1);
    ansi.column = std::clamp(ansi.column + column_step * n, 0, ansi.columns - 1);
}

void save_cursor() {
    ansi.saved = true;
    ansi.saved_row = ansi.row;
    ansi.saved_column = ansi.column;
}

void restore_cursor() {
    if (!ansi.saved) return;
    ansi.row = std::min(ansi.saved_row, ansi.rows - 1);
    ansi.column = std::min(ansi.saved_column, ansi.columns - 1);
}

void erase_display() {
    const int end = ansi.rows * ansi.columns;
    switch (param(0)) {
        case 0: blank_cells(cursor_index(), end); break;
        case 1: blank_cells(0, cursor_index() + 1); break;
        case 2:
            blank_cells(0, end);
            ansi.row = ansi.column = 0;
            break;
        default: break;
    }
}

void erase_line() {
    const int start = ansi.row * ansi.columns, end = start + ansi.columns;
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
    if (ansi.param_count == 0) apply_attribute(0, ansi.style);
    for (std::size_t i = 0; i < ansi.param_count; ++i) apply_attribute(ansi.params[i], ansi.style);
}

void set_wrap(bool on) {
    if (param(0) == kWrapModeParam) ansi.wrap = on;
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
        if (s.final == final && (!ansi.marked || s.takes_marker)) {
            s.run();
            return;
        }
    }
}

void start_sequence() {
    ansi.state = State::Params;
    ansi.params.fill(0);
    ansi.param_count = 0;
    ansi.params_full = false;
    ansi.marked = false;
    ansi.sequence_bytes = 0;
}

void begin_param_if_none() {
    if (ansi.param_count == 0) ansi.param_count = 1;
}

void next_param() {
    begin_param_if_none();
    if (ansi.param_count < kMaxParams)
        ++ansi.param_count;
    else
        ansi.params_full = true;
}

void add_digit(std::uint8_t b) {
    begin_param_if_none();
    if (ansi.params_full) return;
    int& p = ansi.params[ansi.param_count - 1];
    p = std::min(kMaxParamValue, p * 10 + (b - '0'));
}

void escape(std::uint8_t b) {
    if (b == kCsiOpen) {
        start_sequence();
        return;
    }
    ansi.state = State::Ground;  // ESC followed by anything else: the ESC is dropped
    ground(b);
}

void params(std::uint8_t b) {
    if (++ansi.sequence_bytes > kMaxSequenceBytes) {
        ansi.state = State::Ground;
        return;
    }
    if (b >= '0' && b <= '9') {
        add_digit(b);
    } else if (b == ';') {
        next_param();
    } else if (b == '"' || b == '\'') {
        begin_param_if_none();
        ansi.quote = b;
        ansi.state = State::Quoted;
    } else if ((b >= '<' && b <= '?') || (b >= 0x20 && b <= 0x2F)) {
        ansi.marked = true;
    } else if (b >= 0x40 && b <= 0x7E) {
        ansi.state = State::Ground;
        dispatch(b);
    } else {
        ansi.state = State::Ground;  // a control or non-ASCII byte breaks the sequence
        ground(b);
    }
}

void quoted(std::uint8_t b) {
    if (++ansi.sequence_bytes > kMaxSequenceBytes)
        ansi.state = State::Ground;
    else if (b == ansi.quote)
        ansi.state = State::Params;
}

}  // namespace

void ansi_write(const std::uint8_t* bytes, std::size_t count) {
    ansi.cells = text_memory();
    ansi.columns = text_columns();
    ansi.rows = kTextRows;
    ansi.row = std::clamp(cursor_row(), 0, ansi.rows - 1);
    ansi.column = std::clamp(cursor_column(), 0, ansi.columns - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        switch (ansi.state) {
            case State::Ground: ground(b); break;
            case State::Escape: escape(b); break;
            case State::Params: params(b); break;
            case State::Quoted: quoted(b); break;
        }
    }
    place_cursor(ansi.row, ansi.column);
}

void ansi_set_foreground(std::uint8_t colour) {
    ansi.style.foreground = colour & 0x07;
    ansi.style.bright = (colour & kAttrBright) != 0;
}

void ansi_reset() { ansi = Driver{}; }

}  // namespace pc
