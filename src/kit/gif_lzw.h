// The pieces of GIF decoding that a first frame and an animation share: bounds-checked reading,
// colour table entries, data sub-blocks, and the LZW decoder with its (interlaced) row order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/video.h"

namespace kit::gif {

// Bounds-checked reading of the file.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool has(std::size_t n) const { return at <= bytes.size() && bytes.size() - at >= n; }
    std::uint8_t byte(std::size_t offset) const { return bytes[at + offset]; }
    long word(std::size_t offset) const { return bytes[at + offset] | (bytes[at + offset + 1] << 8); }
};

// Entry index of the colour table at table_at (three bytes an entry, red, green, blue), which the
// caller has found whole in the file.
inline pc::Rgb table_colour(std::span<const std::uint8_t> file, std::size_t table_at, int index) {
    const std::size_t c = table_at + static_cast<std::size_t>(index) * 3;
    return pc::Rgb{file[c], file[c + 1], file[c + 2]};
}

// Joins the data sub-blocks that follow; a file that ends inside them gives what it holds.
std::vector<std::uint8_t> read_sub_blocks(Reader& r);
// Skips sub-blocks; false when the file ends first.
bool skip_sub_blocks(Reader& r);

// Where decoded pixels go: row by row, or in the four passes of an interlaced frame.
class PixelSink {
public:
    PixelSink(std::uint8_t* pixels, int width, int height, bool interlaced)
        : pixels_(pixels), width_(width), height_(height), interlaced_(interlaced) {}
    bool full() const { return row_ >= height_; }
    std::size_t written() const { return written_; }
    void put(std::uint8_t index) {
        pixels_[static_cast<std::size_t>(row_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x_)] =
            index;
        ++written_;
        if (++x_ < width_) return;
        x_ = 0;
        if (!interlaced_) {
            ++row_;
            return;
        }
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        row_ += kStep[pass_];
        while (row_ >= height_ && pass_ < 3) row_ = kStart[++pass_];
    }

private:
    std::uint8_t* pixels_;
    int width_, height_;
    bool interlaced_;
    int x_ = 0, row_ = 0, pass_ = 0;
    std::size_t written_ = 0;
};

inline constexpr int kMaxCodeBits = 12;

// Decodes LZW data of min_code_bits (1 to 11) into the sink; true when the frame was filled.
bool decode_lzw(const std::vector<std::uint8_t>& data, int min_code_bits, PixelSink& sink);

}  // namespace kit::gif
