#include "pc/render_changes.h"

#include <algorithm>
#include <cstring>

#include "pc/animation.h"
#include "pc/font.h"
#include "pc/render_draw.h"

namespace pc {
namespace {

using draw::Colours;
using draw::Target;

std::size_t to_size(int value) { return static_cast<std::size_t>(value); }

bool same_mode(const VideoMode& a, const VideoMode& b) {
    return a.number == b.number && a.kind == b.kind && a.width == b.width && a.height == b.height &&
           a.colours == b.colours && a.borderless == b.borderless;
}

// Runs of consecutive rows with a changed span, each noted as one rectangle around its spans.
struct RunCollector {
    std::vector<PixelRect>& changes;
    int x_offset, y_offset;  // where the rows lie in the image
    int y0 = 0, y1 = 0, x0 = 0, x1 = 0;

    void add(int y, int span_x0, int span_x1) {
        if (y1 == y0 || y != y1) {
            end();
            y0 = y;
            x0 = span_x0;
            x1 = span_x1;
        } else {
            x0 = std::min(x0, span_x0);
            x1 = std::max(x1, span_x1);
        }
        y1 = y + 1;
    }
    void end() {
        if (y1 > y0) changes.push_back({x_offset + x0, y_offset + y0, x1 - x0, y1 - y0});
        y0 = y1 = 0;
    }
};

// Where bytes [from, to) of now and before differ, in units of unit bytes: false when they do not.
bool changed_span(const std::uint8_t* now, const std::uint8_t* before, int from, int to, int unit, int& first,
                  int& last) {
    const std::size_t begin = to_size(from) * to_size(unit), end = to_size(to) * to_size(unit);
    if (to <= from || std::memcmp(now + begin, before + begin, end - begin) == 0) return false;
    first = from;
    while (std::memcmp(now + to_size(first) * to_size(unit), before + to_size(first) * to_size(unit), to_size(unit)) ==
           0)
        ++first;
    last = to;
    while (std::memcmp(now + to_size(last - 1) * to_size(unit), before + to_size(last - 1) * to_size(unit),
                       to_size(unit)) == 0)
        --last;
    return true;
}

struct Cursor {
    bool shown = false;
    int row = 0, column = 0;
    std::uint8_t start = 0, end = 0;
};

Cursor cursor_now(bool blink_on) {
    Cursor c{false, cursor_row(), cursor_column(), cursor_start(), cursor_end()};
    c.shown =
        blink_on && cursor_visible() && c.row >= 0 && c.row < kTextRows && c.column >= 0 && c.column < text_columns();
    return c;
}

bool same_cursor(const Cursor& now, const DrawnFrom& drawn) {
    if (now.shown != drawn.cursor_shown) return false;
    return !now.shown || (now.row == drawn.cursor_row && now.column == drawn.cursor_column &&
                          now.start == drawn.cursor_start && now.end == drawn.cursor_end);
}

void remember_cursor(const Cursor& c, DrawnFrom& drawn) {
    drawn.cursor_shown = c.shown;
    drawn.cursor_row = c.row;
    drawn.cursor_column = c.column;
    drawn.cursor_start = c.start;
    drawn.cursor_end = c.end;
}

void update_text(LiveFrame& live, const Target& t, bool blink_on, const Colours& colours) {
    DrawnFrom& drawn = live.drawn;
    const int columns = text_columns(), bytes_per_row = text_bytes_per_row();
    const int cell_width = kTextPixelWidth / columns;
    const bool recolour = !std::equal(colours.begin(), colours.begin() + 16, drawn.colours.begin());
    const bool flip = blink_on != drawn.blink_on;
    const Cursor cursor = cursor_now(blink_on);
    const bool cursor_moved = !same_cursor(cursor, drawn);
    const std::uint8_t* memory = text_memory();
    for (int row = 0; row < kTextRows; ++row) {
        const std::uint8_t* now = memory + std::ptrdiff_t{row} * bytes_per_row;
        std::uint8_t* before = drawn.memory.data() + std::ptrdiff_t{row} * bytes_per_row;
        int first = columns, last = 0;  // the cells [first, last) to draw
        const auto mark = [&first, &last](int column) {
            first = std::min(first, column);
            last = std::max(last, column + 1);
        };
        if (recolour) {
            first = 0;
            last = columns;
        } else {
            changed_span(now, before, 0, columns, 2, first, last);
            if (flip)
                for (int column = 0; column < columns; ++column)
                    if ((now[column * 2 + 1] & kAttrBlink) != 0) mark(column);
            if (cursor_moved && drawn.cursor_shown && drawn.cursor_row == row) mark(drawn.cursor_column);
            if (cursor_moved && cursor.shown && cursor.row == row) mark(cursor.column);
        }
        if (last <= first) continue;
        std::memcpy(before, now, to_size(bytes_per_row));
        draw::text_cells(t, row, first, last, blink_on, colours);
        live.changes.push_back(
            {t.x + first * cell_width, t.y + row * kGlyphHeight, (last - first) * cell_width, kGlyphHeight});
    }
    remember_cursor(cursor, drawn);
    drawn.blink_on = blink_on;
}

// Where the indices of columns [x0, x1) of row y of the picture come from: the framebuffer, and
// over its rectangle the animation's frame. Each span's base is indexed by the picture's column.
struct RowSpan {
    int from, to;
    const std::uint8_t* base;
};

int row_spans(int y, int x0, int x1, const Animation* a, const std::uint8_t* frame, RowSpan (&spans)[3]) {
    const std::uint8_t* row = framebuffer() + std::ptrdiff_t{y} * framebuffer_width();
    if (frame == nullptr || y < a->y || y >= a->y + a->height) {
        spans[0] = {x0, x1, row};
        return 1;
    }
    const std::uint8_t* over = frame + std::ptrdiff_t{y - a->y} * a->width - a->x;
    const int ax0 = std::clamp(a->x, x0, x1), ax1 = std::clamp(a->x + a->width, x0, x1);
    int count = 0;
    for (const RowSpan& p : {RowSpan{x0, ax0, row}, RowSpan{ax0, ax1, over}, RowSpan{ax1, x1, row}})
        if (p.to > p.from) spans[count++] = p;
    return count;
}

void update_graphics(LiveFrame& live, const Target& t, std::int64_t now_ms, const Colours& colours) {
    DrawnFrom& drawn = live.drawn;
    const int width = framebuffer_width(), height = framebuffer_height();
    const Animation* a = animation();
    const int frame_index = animation_frame_at(now_ms);
    const std::uint8_t* frame =
        a != nullptr && frame_index >= 0 ? a->frames[static_cast<std::size_t>(frame_index)].indices.data() : nullptr;
    const bool recolour = colours != drawn.colours;
    // The framebuffer changes only with the generation; between, only the animation's frames do.
    int y0 = 0, y1 = height, x0 = 0, x1 = width;
    if (!recolour && display_generation() == drawn.generation) {
        if (frame == nullptr) return;
        y0 = a->y, y1 = a->y + a->height, x0 = a->x, x1 = a->x + a->width;
    }
    RunCollector runs{live.changes, t.x, t.y};
    RowSpan spans[3];
    for (int y = y0; y < y1; ++y) {
        const int count = row_spans(y, x0, x1, a, frame, spans);
        std::uint8_t* before = drawn.memory.data() + std::ptrdiff_t{y} * width;
        int first = x1, last = x0;
        for (int i = 0; i < count; ++i) {
            int f = spans[i].from, l = spans[i].to;
            if (!recolour && !changed_span(spans[i].base, before, spans[i].from, spans[i].to, 1, f, l)) continue;
            first = std::min(first, f);
            last = std::max(last, l);
        }
        if (last <= first) continue;
        for (int i = 0; i < count; ++i) {
            const int from = std::max(first, spans[i].from), to = std::min(last, spans[i].to);
            if (to <= from) continue;
            std::memcpy(before + from, spans[i].base + from, to_size(to - from));
            draw::indexed_span(t, spans[i].base, y, from, to, colours);
        }
        runs.add(y, first, last);
    }
    runs.end();
}

void update_direct(LiveFrame& live, const Target& t, const PixelPacking& packing) {
    DrawnFrom& drawn = live.drawn;
    if (display_generation() == drawn.generation) return;
    const int width = framebuffer_width(), height = framebuffer_height();
    const std::size_t row_bytes = to_size(width) * kDirectPixelBytes;
    RunCollector runs{live.changes, t.x, t.y};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* now = direct_framebuffer() + to_size(y) * row_bytes;
        std::uint8_t* before = drawn.memory.data() + to_size(y) * row_bytes;
        int first = 0, last = 0;
        if (!changed_span(now, before, 0, width, kDirectPixelBytes, first, last)) continue;
        const std::size_t at = to_size(first) * kDirectPixelBytes;
        std::memcpy(before + at, now + at, to_size(last - first) * kDirectPixelBytes);
        draw::direct_span(t, now, y, first, last, packing);
        runs.add(y, first, last);
    }
    runs.end();
}

// The whole frame drawn afresh, and what it was drawn from kept.
void render_whole(LiveFrame& live, bool blink_on, std::int64_t now_ms) {
    render_display(live.frame, blink_on, now_ms);
    DrawnFrom& drawn = live.drawn;
    const VideoMode& mode = video_mode();
    drawn.memory.clear();
    if (mode.kind == ModeKind::Text) {
        const std::uint8_t* memory = text_memory();
        drawn.memory.assign(memory, memory + std::ptrdiff_t{text_bytes_per_row()} * kTextRows);
        remember_cursor(cursor_now(blink_on), drawn);
    } else if (mode.kind == ModeKind::Graphics && framebuffer() != nullptr) {
        const Animation* a = animation();
        const int frame_index = animation_frame_at(now_ms);
        const std::uint8_t* frame = a != nullptr && frame_index >= 0
                                        ? a->frames[static_cast<std::size_t>(frame_index)].indices.data()
                                        : nullptr;
        const int width = framebuffer_width();
        drawn.memory.resize(to_size(width) * to_size(framebuffer_height()));
        RowSpan spans[3];
        for (int y = 0; y < framebuffer_height(); ++y) {
            const int count = row_spans(y, 0, width, a, frame, spans);
            for (int i = 0; i < count; ++i)
                std::memcpy(drawn.memory.data() + std::ptrdiff_t{y} * width + spans[i].from,
                            spans[i].base + spans[i].from, to_size(spans[i].to - spans[i].from));
        }
    } else if (mode.kind == ModeKind::DirectColour && direct_framebuffer() != nullptr) {
        drawn.memory.assign(
            direct_framebuffer(),
            direct_framebuffer() + to_size(framebuffer_width()) * to_size(framebuffer_height()) * kDirectPixelBytes);
    }
    drawn.blink_on = blink_on;
    live.changes.push_back({0, 0, live.frame.image.width, live.frame.image.height});
}

}  // namespace

void render_changes(LiveFrame& live, bool blink_on, std::int64_t now_ms) {
    live.changes.clear();
    DrawnFrom& drawn = live.drawn;
    const PixelPacking& packing = live.frame.image.packing;
    const Colours colours = draw::palette_colours(packing);
    const std::uint8_t* font = glyph(0);
    const VideoMode& mode = video_mode();
    int width = 0, height = 0;
    draw::active_size(width, height);
    const bool same = drawn.valid && same_mode(mode, drawn.mode) && drawn.columns == text_columns() &&
                      drawn.font == font && drawn.packing == packing && live.frame.active_width == width &&
                      live.frame.active_height == height;
    if (!same) {
        render_whole(live, blink_on, now_ms);
    } else {
        const std::uint32_t border = draw::border_pixel(colours);
        const Target whole{live.frame.image.pixels.data(), live.frame.image.width, 0, 0};
        if (border != drawn.border)
            for (const PixelRect& r : border_rects(live.frame)) {
                draw::fill(whole, r.x, r.y, r.w, r.h, border);
                if (r.w > 0 && r.h > 0) live.changes.push_back(r);
            }
        const Target active{whole.pixels, whole.stride, live.frame.active_x, live.frame.active_y};
        if (width > 0 && height > 0) switch (mode.kind) {
                case ModeKind::Text: update_text(live, active, blink_on, colours); break;
                case ModeKind::Graphics: update_graphics(live, active, now_ms, colours); break;
                case ModeKind::DirectColour: update_direct(live, active, live.frame.image.packing); break;
            }
    }
    drawn.valid = true;
    drawn.mode = mode;
    drawn.columns = text_columns();
    drawn.font = font;
    drawn.packing = packing;
    drawn.colours = colours;
    drawn.border = draw::border_pixel(colours);
    drawn.generation = display_generation();
}

}  // namespace pc
