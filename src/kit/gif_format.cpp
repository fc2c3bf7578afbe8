// GIF decoding. The kit decodes GIF itself: SDL2_image's GIF reader frees a pointer it never
// allocated, and reads before its code buffer, on some damaged files.
#include "kit/gif_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "kit/gif_lzw.h"

namespace kit {
namespace {

using gif::Reader;

constexpr std::size_t kSignatureBytes = 6;
constexpr std::size_t kScreenDescriptorBytes = 7;
constexpr std::size_t kImageDescriptorBytes = 10;  // with its separator
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::uint8_t kColourTableSizeMask = 0x07;
constexpr std::uint8_t kTransparentFlag = 0x01;
constexpr int kDisposalShift = 2;
constexpr int kDisposalMask = 0x07;

int table_entries(std::uint8_t flags) { return 1 << ((flags & kColourTableSizeMask) + 1); }

// The colour table of entries at offset at into out; a table is only recorded once it lies whole
// in the file.
void load_table(std::span<const std::uint8_t> file, std::size_t at, int entries, Picture& out) {
    for (int i = 0; i < entries; ++i) out.palette[static_cast<std::size_t>(i)] = gif::table_colour(file, at, i);
    out.palette_size = entries;
}

// Steps over a colour table after flags; false when the file ends inside it.
bool skip_table(Reader& r, std::uint8_t flags, std::size_t& at, int& entries) {
    if ((flags & kColourTableFlag) == 0) return true;
    entries = table_entries(flags);
    const auto bytes = static_cast<std::size_t>(entries) * 3;
    if (!r.has(bytes)) return false;
    at = r.at;
    r.at += bytes;
    return true;
}

// A graphic control extension's sub-block (4 bytes: flags, delay, transparent index).
void read_graphic_control(const Reader& r, GifFrameBlock& next) {
    if (!r.has(5) || r.byte(0) != 4) return;
    const std::uint8_t flags = r.byte(1);
    next.disposal = (flags >> kDisposalShift) & kDisposalMask;
    next.delay_cs = static_cast<int>(r.word(2));
    next.transparent = (flags & kTransparentFlag) != 0 ? r.byte(4) : -1;
}

// The loop count of an application extension "NETSCAPE2.0" (or its twin "ANIMEXTS1.0").
void read_application(const Reader& r, GifBlocks& out) {
    if (!r.has(16) || r.byte(0) != 11) return;
    const bool netscape = std::memcmp(r.bytes.data() + r.at + 1, "NETSCAPE2.0", 11) == 0;
    const bool animexts = std::memcmp(r.bytes.data() + r.at + 1, "ANIMEXTS1.0", 11) == 0;
    if ((!netscape && !animexts) || r.byte(12) != 3 || r.byte(13) != 1) return;
    out.loop_count = static_cast<int>(r.word(14));
}

// One extension block: introducer, label, sub-blocks. False when the file ends inside it.
bool read_extension(Reader& r, GifFrameBlock& next, GifBlocks& out) {
    if (!r.has(2)) return false;
    const std::uint8_t label = r.byte(1);
    r.at += 2;
    if (label == kGraphicControlLabel) read_graphic_control(r, next);
    if (label == kApplicationLabel) read_application(r, out);
    return gif::skip_sub_blocks(r);
}

// One image: descriptor, local table, code size, data. False when the file ends before its data
// (a frame whose data is cut short is kept, and ends the scan).
bool read_image(Reader& r, GifFrameBlock frame, GifBlocks& out) {
    if (!r.has(kImageDescriptorBytes)) return false;
    frame.left = r.word(1);
    frame.top = r.word(3);
    frame.width = r.word(5);
    frame.height = r.word(7);
    const std::uint8_t flags = r.byte(9);
    frame.interlaced = (flags & kInterlaceFlag) != 0;
    r.at += kImageDescriptorBytes;
    if (!skip_table(r, flags, frame.table_at, frame.table_entries) || !r.has(1)) return false;
    frame.data_at = r.at;
    ++r.at;
    out.frames.push_back(frame);
    if (!gif::skip_sub_blocks(r)) return false;
    return true;
}

}  // namespace

GifBlocks scan_gif(std::span<const std::uint8_t> file, std::size_t max_frames) {
    GifBlocks out;
    Reader r{file};
    if (!r.has(kSignatureBytes + kScreenDescriptorBytes) || r.byte(0) != 'G' || r.byte(1) != 'I' || r.byte(2) != 'F')
        return out;
    r.at = kSignatureBytes;
    out.screen_w = r.word(0);
    out.screen_h = r.word(2);
    const std::uint8_t flags = r.byte(4);
    out.background = r.byte(5);
    r.at += kScreenDescriptorBytes;
    if (!skip_table(r, flags, out.global_at, out.global_entries)) return out;
    out.readable = true;

    GifFrameBlock next;
    while (out.frames.size() < max_frames && r.has(1)) {
        const std::uint8_t block = r.byte(0);
        if (block == kTrailer) {
            out.complete = true;
            break;
        }
        if (block == kExtensionIntroducer) {
            if (!read_extension(r, next, out)) break;
        } else if (block == kImageSeparator) {
            if (!read_image(r, next, out)) break;
            next = GifFrameBlock{};
        } else {
            break;  // no block the format knows: the rest is not read
        }
    }
    if (out.frames.size() >= max_frames) out.complete = true;  // not looked at further
    return out;
}

namespace {

// The frame's LZW minimum code size; 0 when the frame cannot be decoded at all (a size the kit
// does not set memory aside for, no data, a code size out of range).
int frame_code_bits(std::span<const std::uint8_t> file, const GifFrameBlock& frame) {
    if (!picture_size_ok(frame.width, frame.height) || frame.data_at >= file.size()) return 0;
    const int min_code_bits = file[frame.data_at];
    return min_code_bits < 1 || min_code_bits > gif::kMaxCodeBits - 1 ? 0 : min_code_bits;
}

}  // namespace

GifResult decode_gif_frame(std::span<const std::uint8_t> file, const GifFrameBlock& frame, std::uint8_t* pixels,
                           std::uint8_t* written) {
    const int min_code_bits = frame_code_bits(file, frame);
    if (min_code_bits == 0) return GifResult::Unreadable;
    Reader r{file, frame.data_at + 1};
    const int width = static_cast<int>(frame.width), height = static_cast<int>(frame.height);
    gif::PixelSink sink(pixels, width, height, frame.interlaced);
    if (gif::decode_lzw(gif::read_sub_blocks(r), min_code_bits, sink)) return GifResult::Complete;
    if (written != nullptr) {
        // The same walk over the marks, as far as the pixels went.
        gif::PixelSink marks(written, width, height, frame.interlaced);
        for (std::size_t i = 0; i < sink.written(); ++i) marks.put(1);
    }
    return GifResult::Partial;
}

namespace {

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
    const GifBlocks blocks = scan_gif(file, 1);
    out.palette_size = 0;
    if (!blocks.readable || blocks.frames.empty()) return GifResult::Unreadable;
    const GifFrameBlock& frame = blocks.frames.front();
    // Refused before the tables are loaded or the pixels set aside: out keeps its old picture.
    if (frame_code_bits(file, frame) == 0) return GifResult::Unreadable;
    if (blocks.global_entries > 0) load_table(file, blocks.global_at, blocks.global_entries, out);
    if (frame.table_entries > 0) load_table(file, frame.table_at, frame.table_entries, out);

    out.width = static_cast<int>(frame.width);
    out.height = static_cast<int>(frame.height);
    out.indices.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), blocks.background);
    const GifResult result = decode_gif_frame(file, frame, out.indices.data(), nullptr);
    place_on_screen(blocks.screen_w, blocks.screen_h, blocks.background, frame.left, frame.top, out);
    return result;
}

}  // namespace kit
