#include "kit/pcx_format.h"

#include <algorithm>
#include <vector>

namespace kit {
namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kHeaderPaletteOffset = 16;
constexpr int kHeaderPaletteEntries = 16;
constexpr std::uint8_t kPalette256Marker = 12;
constexpr std::size_t kPalette256Bytes = 768;
constexpr std::uint8_t kRunFlag = 0xC0;
constexpr std::uint8_t kRunLengthMask = 0x3F;
// Version 3 files carry no palette; they are shown with the mode's own colours.
constexpr int kVersionWithoutPalette = 3;

int word_at(const std::uint8_t* p, std::size_t offset) { return p[offset] | (p[offset + 1] << 8); }

// Expands run-length (or plain) data one scan line at a time. Runs may go on across scan lines,
// as some encoders write them.
struct Expander {
    std::span<const std::uint8_t> data;
    bool run_length = true;
    std::size_t in = 0;
    std::size_t run = 0;  // bytes of value still owed by the current run
    std::uint8_t value = 0;

    // Fills line; false when the data ends first (the rest of line is left as it was).
    bool fill(std::span<std::uint8_t> line) {
        std::size_t out = 0;
        while (out < line.size()) {
            if (run == 0 && !next_run()) return false;
            const std::size_t count = std::min(run, line.size() - out);
            std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(out), count, value);
            out += count;
            run -= count;
        }
        return true;
    }

    bool next_run() {
        if (in >= data.size()) return false;
        value = data[in++];
        run = 1;
        if (run_length && (value & kRunFlag) == kRunFlag) {
            run = value & kRunLengthMask;
            if (in >= data.size()) return false;
            value = data[in++];
        }
        return true;
    }
};

// Turns one scan line (planes one after another) into width indices.
void unpack_line(const std::uint8_t* line, const PcxHeader& h, std::uint8_t* indices, int width) {
    const auto bpl = static_cast<std::size_t>(h.bytes_per_line);
    if (h.bits_per_pixel == 8) {
        std::copy_n(line, width, indices);
        return;
    }
    if (h.bits_per_pixel == 1) {
        for (int x = 0; x < width; ++x) {
            const auto byte = static_cast<std::size_t>(x >> 3);
            const int shift = 7 - (x & 7);
            int index = 0;
            for (int p = 0; p < h.planes; ++p)
                index |= ((line[static_cast<std::size_t>(p) * bpl + byte] >> shift) & 1) << p;
            indices[x] = static_cast<std::uint8_t>(index);
        }
        return;
    }
    // Packed 2 or 4 bits a pixel, leftmost pixel in the high bits.
    const int bits = h.bits_per_pixel;
    const int per_byte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % per_byte + 1);
        indices[x] = static_cast<std::uint8_t>((line[x / per_byte] >> shift) & mask);
    }
}

}  // namespace

PcxHeader parse_pcx_header(const std::uint8_t* header) {
    PcxHeader h;
    h.version = header[1];
    h.encoding = header[2];
    h.bits_per_pixel = header[3];
    h.xmin = word_at(header, 4);
    h.ymin = word_at(header, 6);
    h.xmax = word_at(header, 8);
    h.ymax = word_at(header, 10);
    h.planes = header[65];
    h.bytes_per_line = word_at(header, 66);
    return h;
}

int pcx_colours(const PcxHeader& h) {
    const bool planar = h.bits_per_pixel == 1 && h.planes >= 1 && h.planes <= 4;
    const bool packed = h.planes == 1 && (h.bits_per_pixel == 2 || h.bits_per_pixel == 4 || h.bits_per_pixel == 8);
    if (!planar && !packed) return 0;
    return 1 << (h.bits_per_pixel * h.planes);
}

bool pcx_decodable(const PcxHeader& h) {
    if (pcx_colours(h) == 0 || !picture_size_ok(h.width(), h.height())) return false;
    if (h.encoding != 0 && h.encoding != 1) return false;
    const long needed = (h.width() * h.bits_per_pixel + 7) / 8;
    return h.bytes_per_line >= needed;
}

long pcx_file_limit(std::span<const std::uint8_t> head) {
    if (head.size() < kHeaderBytes || head[0] != kPcxMaker) return kMaxPictureFileBytes;
    return pcx_is_true_colour(parse_pcx_header(head.data())) ? kMaxPhotoFileBytes : kMaxPictureFileBytes;
}

bool pcx_is_true_colour(const PcxHeader& h) { return h.bits_per_pixel == 8 && (h.planes == 3 || h.planes == 4); }

bool pcx_true_colour_decodable(const PcxHeader& h) {
    if (!pcx_is_true_colour(h) || !photo_size_ok(h.width(), h.height())) return false;
    if (h.encoding != 0 && h.encoding != 1) return false;
    return h.bytes_per_line >= h.width();
}

bool decode_pcx_true_colour(std::span<const std::uint8_t> file, const PcxHeader& h, TrueColourPicture& out) {
    out.width = static_cast<int>(h.width());
    out.height = static_cast<int>(h.height());
    const auto width = static_cast<std::size_t>(out.width);
    out.rgb.assign(width * static_cast<std::size_t>(out.height) * 3, 0);
    if (file.size() < kHeaderBytes) return false;

    const auto bpl = static_cast<std::size_t>(h.bytes_per_line);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(h.planes) * bpl, 0);
    Expander expander{file.subspan(kHeaderBytes), h.encoding == 1};
    const bool opacity = h.planes == 4;
    for (std::size_t row = 0; row < static_cast<std::size_t>(out.height); ++row) {
        if (!expander.fill(line)) return false;
        std::uint8_t* to = out.rgb.data() + row * width * 3;
        for (std::size_t x = 0; x < width; ++x, to += 3) {
            const unsigned alpha = opacity ? line[3 * bpl + x] : 255u;
            for (std::size_t c = 0; c < 3; ++c)
                to[c] = static_cast<std::uint8_t>((line[c * bpl + x] * alpha + 127) / 255);
        }
    }
    return true;
}

bool decode_pcx(std::span<const std::uint8_t> file, const PcxHeader& h, Picture& out) {
    out.width = static_cast<int>(h.width());
    out.height = static_cast<int>(h.height());
    const auto width = static_cast<std::size_t>(out.width);
    out.indices.assign(width * static_cast<std::size_t>(out.height), 0);
    pcx_palette(file, h, out);
    if (file.size() < kHeaderBytes) return false;

    const std::size_t line_bytes = static_cast<std::size_t>(h.planes) * static_cast<std::size_t>(h.bytes_per_line);
    std::vector<std::uint8_t> line(line_bytes, 0);
    Expander expander{file.subspan(kHeaderBytes), h.encoding == 1};
    bool complete = true;
    for (std::size_t row = 0; row < static_cast<std::size_t>(out.height) && complete; ++row) {
        complete = expander.fill(line);
        if (complete) unpack_line(line.data(), h, out.indices.data() + row * width, out.width);
    }
    return complete;
}

void pcx_palette(std::span<const std::uint8_t> file, const PcxHeader& h, Picture& out) {
    out.palette_size = 0;
    if (h.bits_per_pixel == 8) {
        // The block sits at a fixed distance from the end, whatever padding precedes it.
        if (file.size() < kHeaderBytes + 1 + kPalette256Bytes) return;
        const std::size_t marker = file.size() - kPalette256Bytes - 1;
        if (file[marker] != kPalette256Marker) return;
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint8_t* c = file.data() + marker + 1 + i * 3;
            out.palette[i] = pc::Rgb{c[0], c[1], c[2]};
        }
        out.palette_size = 256;
        return;
    }
    if (h.bits_per_pixel == 1 && h.planes == 1) {
        // Monochrome pictures are black and white whatever the header's palette says.
        out.palette[0] = pc::Rgb{0, 0, 0};
        out.palette[1] = pc::Rgb{255, 255, 255};
        out.palette_size = 2;
        return;
    }
    if (h.version == kVersionWithoutPalette || file.size() < kHeaderBytes) return;
    out.palette_size = std::min(pcx_colours(h), kHeaderPaletteEntries);
    for (int i = 0; i < out.palette_size; ++i) {
        const std::uint8_t* c = file.data() + kHeaderPaletteOffset + static_cast<std::size_t>(i) * 3;
        out.palette[static_cast<std::size_t>(i)] = pc::Rgb{c[0], c[1], c[2]};
    }
}

}  // namespace kit
