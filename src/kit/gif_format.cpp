// GIF decoding. The kit decodes GIF itself: SDL2_image's GIF reader frees a pointer it never
// allocated, and reads before its code buffer, on some damaged files.
#include "kit/gif_format.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kit {
namespace {

constexpr std::size_t kSignatureBytes = 6;
constexpr std::size_t kScreenDescriptorBytes = 7;
constexpr std::size_t kImageDescriptorBytes = 10;  // with its separator
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::uint8_t kColourTableSizeMask = 0x07;
constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;

// Bounds-checked reading of the file.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool has(std::size_t n) const { return at <= bytes.size() && bytes.size() - at >= n; }
    std::uint8_t byte(std::size_t offset) const { return bytes[at + offset]; }
    long word(std::size_t offset) const { return bytes[at + offset] | (bytes[at + offset + 1] << 8); }
};

// Reads a colour table of 2^(size bits + 1) entries; false when the file ends inside it.
bool read_colour_table(Reader& r, std::uint8_t flags, Picture& out) {
    const int entries = 1 << ((flags & kColourTableSizeMask) + 1);
    const auto bytes = static_cast<std::size_t>(entries) * 3;
    if (!r.has(bytes)) return false;
    for (int i = 0; i < entries; ++i) {
        const std::size_t c = static_cast<std::size_t>(i) * 3;
        out.palette[static_cast<std::size_t>(i)] = pc::Rgb{r.byte(c), r.byte(c + 1), r.byte(c + 2)};
    }
    out.palette_size = entries;
    r.at += bytes;
    return true;
}

// Joins the data sub-blocks that follow; a file that ends inside them gives what it holds.
std::vector<std::uint8_t> read_sub_blocks(Reader& r) {
    std::vector<std::uint8_t> data;
    while (r.has(1) && r.byte(0) != 0) {
        const std::size_t length = r.byte(0);
        ++r.at;
        const std::size_t take = std::min(length, r.bytes.size() - r.at);
        data.insert(data.end(), r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                    r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at + take));
        r.at += take;
    }
    return data;
}

// Skips sub-blocks; false when the file ends first.
bool skip_sub_blocks(Reader& r) {
    while (r.has(1)) {
        const std::size_t length = r.byte(0);
        ++r.at;
        if (length == 0) return true;
        if (!r.has(length)) return false;
        r.at += length;
    }
    return false;
}

// Where decoded pixels go: row by row, or in the four passes of an interlaced frame.
class PixelSink {
public:
    PixelSink(std::uint8_t* pixels, int width, int height, bool interlaced)
        : pixels_(pixels), width_(width), height_(height), interlaced_(interlaced) {}
    bool full() const { return row_ >= height_; }
    void put(std::uint8_t index) {
        pixels_[static_cast<std::size_t>(row_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x_)] = index;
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
};

// Decodes LZW data into the sink; true when the frame was filled.
bool decode_lzw(const std::vector<std::uint8_t>& data, int min_code_bits, PixelSink& sink) {
    const int clear = 1 << min_code_bits;
    const int end = clear + 1;
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes> first{};
    std::array<std::uint8_t, kMaxCodes> stack{};
    for (int i = 0; i < clear; ++i) {
        suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        first[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    int code_bits = min_code_bits + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint32_t bits = 0;
    int bit_count = 0;
    std::size_t in = 0;

    while (!sink.full()) {
        while (bit_count < code_bits) {
            if (in >= data.size()) return false;
            bits |= static_cast<std::uint32_t>(data[in++]) << bit_count;
            bit_count += 8;
        }
        const int code = static_cast<int>(bits & ((1u << code_bits) - 1));
        bits >>= code_bits;
        bit_count -= code_bits;

        if (code == clear) {
            code_bits = min_code_bits + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) return false;
        if (previous < 0) {
            if (code >= clear) return false;
            sink.put(static_cast<std::uint8_t>(code));
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) return false;
        // The string of code (for the one code not yet in the table: previous's, then its first).
        int length = 0;
        int walk = code < next ? code : previous;
        if (code == next) stack[static_cast<std::size_t>(length++)] = first[static_cast<std::size_t>(previous)];
        while (walk >= clear) {
            stack[static_cast<std::size_t>(length++)] = suffix[static_cast<std::size_t>(walk)];
            walk = prefix[static_cast<std::size_t>(walk)];
        }
        stack[static_cast<std::size_t>(length++)] = static_cast<std::uint8_t>(walk);
        const std::uint8_t head = static_cast<std::uint8_t>(walk);
        while (length > 0 && !sink.full()) sink.put(stack[static_cast<std::size_t>(--length)]);
        if (next < kMaxCodes) {
            const auto n = static_cast<std::size_t>(next);
            prefix[n] = static_cast<std::uint16_t>(previous);
            suffix[n] = head;
            first[n] = first[static_cast<std::size_t>(previous)];
            ++next;
            if (next == (1 << code_bits) && code_bits < kMaxCodeBits) ++code_bits;
        }
        previous = code;
    }
    return true;
}

// Puts the frame at its place on the logical screen, the rest in the background colour. A frame
// that does not lie inside a screen of an acceptable size is kept on its own.
void place_on_screen(long screen_w, long screen_h, std::uint8_t background, long left, long top, Picture& picture) {
    if (!picture_size_ok(screen_w, screen_h)) return;
    if (left + picture.width > screen_w || top + picture.height > screen_h) return;
    if (screen_w == picture.width && screen_h == picture.height) return;
    const auto canvas_w = static_cast<std::size_t>(screen_w);
    const auto frame_w = static_cast<std::size_t>(picture.width);
    std::vector<std::uint8_t> canvas(canvas_w * static_cast<std::size_t>(screen_h), background);
    for (std::size_t row = 0; row < static_cast<std::size_t>(picture.height); ++row)
        std::copy_n(picture.indices.begin() + static_cast<std::ptrdiff_t>(row * frame_w), frame_w,
                    canvas.begin() + static_cast<std::ptrdiff_t>((row + static_cast<std::size_t>(top)) * canvas_w +
                                                                 static_cast<std::size_t>(left)));
    picture.indices = std::move(canvas);
    picture.width = static_cast<int>(screen_w);
    picture.height = static_cast<int>(screen_h);
}

}  // namespace

GifResult decode_gif(std::span<const std::uint8_t> file, Picture& out) {
    Reader r{file};
    if (!r.has(kSignatureBytes + kScreenDescriptorBytes) || r.byte(0) != 'G' || r.byte(1) != 'I' || r.byte(2) != 'F')
        return GifResult::Unreadable;
    r.at = kSignatureBytes;
    const long screen_w = r.word(0);
    const long screen_h = r.word(2);
    const std::uint8_t screen_flags = r.byte(4);
    const std::uint8_t background = r.byte(5);
    r.at += kScreenDescriptorBytes;
    out.palette_size = 0;
    if ((screen_flags & kColourTableFlag) && !read_colour_table(r, screen_flags, out)) return GifResult::Unreadable;

    while (r.has(1) && r.byte(0) == kExtensionIntroducer) {
        r.at += 2;  // introducer and label
        if (!skip_sub_blocks(r)) return GifResult::Unreadable;
    }
    if (!r.has(kImageDescriptorBytes + 1) || r.byte(0) != kImageSeparator) return GifResult::Unreadable;
    const long left = r.word(1), top = r.word(3), width = r.word(5), height = r.word(7);
    const std::uint8_t flags = r.byte(9);
    r.at += kImageDescriptorBytes;
    if (!picture_size_ok(width, height)) return GifResult::Unreadable;
    if ((flags & kColourTableFlag) && !read_colour_table(r, flags, out)) return GifResult::Unreadable;
    if (!r.has(1)) return GifResult::Unreadable;
    const int min_code_bits = r.byte(0);
    ++r.at;
    if (min_code_bits < 1 || min_code_bits > kMaxCodeBits - 1) return GifResult::Unreadable;

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
    PixelSink sink(out.indices.data(), out.width, out.height, (flags & kInterlaceFlag) != 0);
    const bool complete = decode_lzw(read_sub_blocks(r), min_code_bits, sink);
    place_on_screen(screen_w, screen_h, background, left, top, out);
    return complete ? GifResult::Complete : GifResult::Partial;
}

}  // namespace kit
