#include "kit/gif_animation.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <vector>

#include "kit/gif_lzw.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace kit {
namespace {

constexpr int kDisposeToBackground = 2;
constexpr int kDisposeToPrevious = 3;
constexpr int kMaxPlays = 65536;

struct Rect {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Rect on_canvas(const GifFrameBlock& f, long canvas_w, long canvas_h) {
    return Rect{std::min(f.left, canvas_w), std::min(f.top, canvas_h), std::min(f.left + f.width, canvas_w),
                std::min(f.top + f.height, canvas_h)};
}

std::uint32_t key_of(pc::Rgb c) {
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b);
}

// The shared palette and each frame's way into it.
class PaletteBuilder {
public:
    PaletteBuilder(std::span<const std::uint8_t> file, const GifBlocks& blocks) : file_(file) {
        if (blocks.global_entries > 0) {
            for (int i = 0; i < blocks.global_entries; ++i)
                palette_[static_cast<std::size_t>(i)] = gif::table_colour(file, blocks.global_at, i);
            size_ = blocks.global_entries;
            background_ = blocks.background;
        } else {
            palette_[0] = pc::Rgb{0, 0, 0};  // with no global table the canvas starts black
            size_ = 1;
            background_ = 0;
        }
        keep(background_);
        keep(0);  // the screen around the picture shows entry 0
    }

    std::uint8_t background() const { return background_; }
    static bool uses_global(const GifBlocks& b, const GifFrameBlock& f) {
        return f.table_entries == 0 && b.global_entries > 0;
    }

    // The global entries a frame drawn with the global table uses.
    void keep_used(const std::array<bool, 256>& used) {
        for (std::size_t i = 0; i < used.size(); ++i)
            if (used[i]) keep(static_cast<int>(i));
    }

    // Where a frame with its own table (or the mode's palette) finds each colour it uses.
    std::array<std::uint8_t, 256> map_for(const GifFrameBlock& f, const std::array<bool, 256>& used) {
        std::array<std::uint8_t, 256> map{};
        for (int i = 0; i < 256; ++i) {
            map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
            if (!used[static_cast<std::size_t>(i)]) continue;
            const pc::Rgb colour = f.table_entries == 0  ? pc::palette_entry(i)
                                   : i < f.table_entries ? gif::table_colour(file_, f.table_at, i)
                                                         : pc::Rgb{};
            map[static_cast<std::size_t>(i)] = place_of(colour);
        }
        return map;
    }

    void give(Picture& out) const {
        out.palette = palette_;
        out.palette_size = size_;
    }

private:
    void keep(int index) {
        if (index < size_ && !kept_[static_cast<std::size_t>(index)]) {
            kept_[static_cast<std::size_t>(index)] = true;
            places_.emplace(key_of(palette_[static_cast<std::size_t>(index)]), static_cast<std::uint8_t>(index));
        }
    }

    std::uint8_t place_of(pc::Rgb colour) {
        const auto found = places_.find(key_of(colour));
        if (found != places_.end()) return found->second;
        const int free = free_place();
        if (free >= 0) {
            if (free >= size_) size_ = free + 1;
            palette_[static_cast<std::size_t>(free)] = colour;
            keep(free);
            return static_cast<std::uint8_t>(free);
        }
        const std::uint8_t nearest = nearest_kept(colour);
        places_.emplace(key_of(colour), nearest);
        return nearest;
    }

    int free_place() {
        if (size_ < 256) return size_;
        for (; reclaim_ < 256; ++reclaim_)
            if (!kept_[static_cast<std::size_t>(reclaim_)]) return reclaim_++;
        return -1;
    }

    std::uint8_t nearest_kept(pc::Rgb c) const {
        int best = 0;
        long best_distance = std::numeric_limits<long>::max();
        for (int i = 0; i < size_; ++i) {
            if (!kept_[static_cast<std::size_t>(i)]) continue;
            const pc::Rgb p = palette_[static_cast<std::size_t>(i)];
            const long dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
            const long distance = dr * dr + dg * dg + db * db;
            if (distance < best_distance) {
                best_distance = distance;
                best = i;
            }
        }
        return static_cast<std::uint8_t>(best);
    }

    std::span<const std::uint8_t> file_;
    std::array<pc::Rgb, 256> palette_{};
    std::array<bool, 256> kept_{};
    std::unordered_map<std::uint32_t, std::uint8_t> places_;  // colour to palette index
    int size_ = 0;
    int reclaim_ = 1;  // entry 0 is never given up
    std::uint8_t background_ = 0;
};

using FramePixels = GifFramePixels;

void decode_pixels(std::span<const std::uint8_t> file, const GifFrameBlock& f, FramePixels& out) {
    out.result = GifResult::Unreadable;
    if (!picture_size_ok(f.width, f.height)) return;  // before anything is set aside for it
    const std::size_t n = static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
    // Pixels the data does not reach are never drawn (written says which are), so what the
    // buffer held before may stay in them.
    out.indices.resize(n);
    out.result = decode_gif_frame(file, f, out.indices.data(), nullptr);
    if (out.result != GifResult::Partial) return;
    // Damaged: decoded again to mark the pixels it reaches (a whole frame needs no marks).
    out.written.assign(n, 0);
    out.result = decode_gif_frame(file, f, out.indices.data(), out.written.data());
}

std::array<bool, 256> used_by(const FramePixels& pixels, int transparent) {
    std::array<bool, 256> used{};
    for (std::size_t i = 0; i < pixels.indices.size(); ++i)
        if (pixels.draws(i, transparent)) used[pixels.indices[i]] = true;
    return used;
}

// The canvas under a frame's area, kept for a frame disposed of to what was before it.
void save(const std::vector<std::uint8_t>& canvas, std::size_t cw, const Rect& area, std::vector<std::uint8_t>& to) {
    to.clear();
    if (area.empty()) return;
    for (long y = area.y0; y < area.y1; ++y) {
        const auto row = canvas.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * cw +
                                                                      static_cast<std::size_t>(area.x0));
        to.insert(to.end(), row, row + (area.x1 - area.x0));
    }
}
void restore(const std::vector<std::uint8_t>& from, const Rect& area, std::vector<std::uint8_t>& canvas,
             std::size_t cw) {
    if (area.empty()) return;
    const auto width = static_cast<std::size_t>(area.x1 - area.x0);
    for (long y = area.y0; y < area.y1; ++y)
        std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y - area.y0) * width), width,
                    canvas.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * cw +
                                                                 static_cast<std::size_t>(area.x0)));
}

int delay_ms(const GifFrameBlock& f) {
    const int ms = f.delay_cs * 10;
    return ms < kShortestDelayMs ? kDelayForShortMs : ms;
}

int plays_of(int loop_count) {
    if (loop_count < 0) return 1;
    if (loop_count == 0) return 0;
    return std::min(loop_count + 1, kMaxPlays);
}

}  // namespace

void gif_canvas(const GifBlocks& blocks, long& width, long& height) {
    width = blocks.screen_w;
    height = blocks.screen_h;
    if (picture_size_ok(width, height)) return;
    width = height = 0;
    for (const GifFrameBlock& f : blocks.frames) {
        width = std::max(width, f.left + f.width);
        height = std::max(height, f.top + f.height);
    }
    if (!picture_size_ok(width, height)) width = height = 0;
}

bool gif_plays(const GifBlocks& blocks, int fit_w, int fit_h) {
    long canvas_w = 0, canvas_h = 0;
    gif_canvas(blocks, canvas_w, canvas_h);
    const std::size_t frames = blocks.frames.size();
    if (!blocks.readable || frames < 2 || frames > kMaxAnimationFrames || canvas_w == 0 || fit_w < 1 || fit_h < 1)
        return false;
    return frames * static_cast<std::size_t>(fit_w) * static_cast<std::size_t>(fit_h) <= kMaxAnimationBytes;
}

namespace {

// Lays one frame's drawn pixels on the canvas, through its map into the shared palette.
void lay(const GifFrameBlock& f, const FramePixels& pixels, const std::array<std::uint8_t, 256>& map, const Rect& area,
         std::vector<std::uint8_t>& canvas, std::size_t cw) {
    if (area.empty()) return;  // a frame wholly off the canvas
    if (f.transparent < 0 && pixels.result == GifResult::Complete) {
        // Every pixel drawn: row by row through the map.
        for (long y = area.y0; y < area.y1; ++y) {
            const std::uint8_t* from =
                pixels.indices.data() + static_cast<std::size_t>((y - f.top) * f.width + (area.x0 - f.left));
            std::uint8_t* to = canvas.data() + static_cast<std::size_t>(y) * cw + static_cast<std::size_t>(area.x0);
            for (long x = area.x0; x < area.x1; ++x) *to++ = map[*from++];
        }
        return;
    }
    for (long y = area.y0; y < area.y1; ++y)
        for (long x = area.x0; x < area.x1; ++x) {
            const auto i = static_cast<std::size_t>((y - f.top) * f.width + (x - f.left));
            if (pixels.draws(i, f.transparent))
                canvas[static_cast<std::size_t>(y) * cw + static_cast<std::size_t>(x)] = map[pixels.indices[i]];
        }
}

void fill(const Rect& area, std::uint8_t value, std::vector<std::uint8_t>& canvas, std::size_t cw) {
    if (area.empty()) return;
    for (long y = area.y0; y < area.y1; ++y)
        std::fill_n(canvas.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * cw +
                                                                 static_cast<std::size_t>(area.x0)),
                    area.x1 - area.x0, value);
}

std::array<std::uint8_t, 256> identity_map() {
    std::array<std::uint8_t, 256> same{};
    for (std::size_t i = 0; i < same.size(); ++i) same[i] = static_cast<std::uint8_t>(i);
    return same;
}

bool all_use_global(const GifBlocks& blocks) {
    return std::all_of(blocks.frames.begin(), blocks.frames.end(),
                       [&blocks](const GifFrameBlock& f) { return PaletteBuilder::uses_global(blocks, f); });
}

}  // namespace

void GifFrameDecoder::begin(std::span<const std::uint8_t> file, const GifBlocks& blocks, pc::Animation& out) {
    *this = GifFrameDecoder{};
    file_ = file;
    blocks_ = &blocks;
    gif_canvas(blocks, canvas_w_, canvas_h_);
    out.plays = plays_of(blocks.loop_count);
    out.frames.clear();
    for (const GifFrameBlock& f : blocks.frames) out.frames.push_back(pc::AnimationFrame{{}, delay_ms(f)});
    if (!blocks.complete) result_ = GifResult::Partial;
    // With no global table the canvas starts black, entry 0 of the palette built.
    background_ = blocks.global_entries > 0 ? blocks.background : 0;
    if (blocks.global_entries > 0) {
        for (int i = 0; i < blocks.global_entries; ++i)
            palette_.palette[static_cast<std::size_t>(i)] = gif::table_colour(file, blocks.global_at, i);
        palette_.palette_size = blocks.global_entries;
    }
    // Every frame on the global table: that table is the shared palette, each index its own.
    palette_known_ = all_use_global(blocks);
    if (!palette_known_ && blocks.global_entries == 0) {
        palette_.palette[0] = pc::Rgb{0, 0, 0};
        palette_.palette_size = 1;
    }
    gathered_ = palette_known_;
    canvas_.assign(static_cast<std::size_t>(canvas_w_) * static_cast<std::size_t>(canvas_h_), background_);
}

bool GifFrameDecoder::gathering_first() const {
    return !gathered_ && (laid_ > 0 || !PaletteBuilder::uses_global(*blocks_, blocks_->frames.front()));
}

bool GifFrameDecoder::step(pc::Animation& out) {
    if (blocks_ == nullptr) return false;
    if (gathering_first()) {
        if (!gather_colours_step(out)) return false;
    } else if (laid_ < out.frames.size()) {
        if (!lay_step(out)) return false;
    }
    return laid_ < out.frames.size();
}

// The colours of the next frame; once every frame's are in (or a frame fails), the palette.
bool GifFrameDecoder::gather_colours_step(pc::Animation& out) {
    const std::size_t k = used_.size();
    decode_pixels(file_, blocks_->frames[k], pixels_);
    if (pixels_.result != GifResult::Unreadable) used_.push_back(used_by(pixels_, blocks_->frames[k].transparent));
    if (pixels_.result != GifResult::Complete || used_.size() == blocks_->frames.size()) {
        gathered_ = true;
        make_palette(out);
    }
    return !out.frames.empty();
}

// The shared palette from every frame's colours: the global entries in use are kept before any
// other table looks for a free place.
void GifFrameDecoder::make_palette(pc::Animation& out) {
    PaletteBuilder colours(file_, *blocks_);
    for (std::size_t k = 0; k < used_.size(); ++k)
        if (PaletteBuilder::uses_global(*blocks_, blocks_->frames[k])) colours.keep_used(used_[k]);
    const std::array<std::uint8_t, 256> same = identity_map();
    for (std::size_t k = 0; k < used_.size(); ++k)
        maps_.push_back(PaletteBuilder::uses_global(*blocks_, blocks_->frames[k])
                            ? same
                            : colours.map_for(blocks_->frames[k], used_[k]));
    colours.give(palette_);
    palette_known_ = true;
    if (used_.size() < out.frames.size()) drop_from(used_.size(), out);
    used_ = {};
}

// Lays the next frame on the canvas, scales the canvas into its frame, then disposes of it.
bool GifFrameDecoder::lay_step(pc::Animation& out) {
    const std::size_t k = laid_;
    const GifFrameBlock& f = blocks_->frames[k];
    decode_pixels(file_, f, pixels_);
    if (pixels_.result == GifResult::Unreadable) {
        drop_from(k, out);
        return !out.frames.empty();
    }
    const auto cw = static_cast<std::size_t>(canvas_w_);
    const Rect area = on_canvas(f, canvas_w_, canvas_h_);
    if (f.disposal == kDisposeToPrevious) save(canvas_, cw, area, before_);
    lay(f, pixels_, k < maps_.size() ? maps_[k] : identity_map(), area, canvas_, cw);
    std::vector<std::uint8_t>& frame = out.frames[k].indices;
    frame.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    scale_indices(canvas_.data(), static_cast<int>(canvas_w_), static_cast<int>(canvas_h_),
                  IndexedFit{0, 0, out.width, out.height}, frame.data(), static_cast<std::size_t>(out.width));
    if (f.disposal == kDisposeToBackground) fill(area, background_, canvas_, cw);
    if (f.disposal == kDisposeToPrevious) restore(before_, area, canvas_, cw);
    ++laid_;
    if (pixels_.result == GifResult::Partial) {
        result_ = GifResult::Partial;
        drop_from(k + 1, out);
    }
    return true;
}

// Frames from k on cannot be decoded.
void GifFrameDecoder::drop_from(std::size_t k, pc::Animation& out) {
    if (k >= out.frames.size()) return;
    out.frames.resize(k);
    result_ = k == 0 ? GifResult::Unreadable : GifResult::Partial;
}

GifResult decode_gif_animation(std::span<const std::uint8_t> file, const GifBlocks& blocks, pc::Animation& out,
                               Picture& palette) {
    GifFrameDecoder decoder;
    decoder.begin(file, blocks, out);
    do pc::stop_point();
    while (decoder.step(out));
    palette = decoder.palette();
    return decoder.result();
}

}  // namespace kit
