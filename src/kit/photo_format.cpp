#include "kit/photo_format.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace kit {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kPngSizeEnd = 24;  // signature, chunk length, "IHDR", width, height

constexpr std::uint8_t kJpegMarker = 0xFF;
constexpr std::uint8_t kJpegStartOfImage = 0xD8;
constexpr std::uint8_t kJpegEndOfImage = 0xD9;
constexpr std::uint8_t kJpegStartOfScan = 0xDA;

constexpr std::size_t kBmpInfoOffset = 14;
constexpr std::uint32_t kBmpCoreHeaderBytes = 12;
constexpr std::uint32_t kBmpSmallestInfoBytes = 16;

constexpr std::size_t kWebpChunkOffset = 12;
constexpr std::size_t kWebpChunkData = 20;
constexpr std::uint8_t kVp8lSignature = 0x2F;
constexpr std::uint8_t kVp8xAnimationFlag = 0x02;

bool begins_with(Bytes b, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return b.size() >= at + n && std::memcmp(b.data() + at, text, n) == 0;
}
std::uint32_t be16(Bytes b, std::size_t at) { return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]); }
std::uint32_t be32(Bytes b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
std::uint32_t le16(Bytes b, std::size_t at) { return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8); }
std::uint32_t le24(Bytes b, std::size_t at) { return le16(b, at) | static_cast<std::uint32_t>(b[at + 2]) << 16; }
std::uint32_t le32(Bytes b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

PhotoHeader sized(PhotoFormat format, long width, long height) {
    const bool empty = width < 1 || height < 1;
    return PhotoHeader{empty ? PhotoHeaderResult::Damaged : PhotoHeaderResult::Ok, format, width, height};
}
PhotoHeader failed(PhotoFormat format, PhotoHeaderResult result) { return PhotoHeader{result, format, 0, 0}; }

PhotoHeader png_header(Bytes b) {
    if (b.size() < kPngSizeEnd) return failed(PhotoFormat::Png, PhotoHeaderResult::Short);
    if (!begins_with(b, 12, "IHDR")) return failed(PhotoFormat::Png, PhotoHeaderResult::Damaged);
    return sized(PhotoFormat::Png, static_cast<long>(be32(b, 16)), static_cast<long>(be32(b, 20)));
}

bool is_jpeg_frame_header(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
bool jpeg_marker_stands_alone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);  // TEM, RST0-7, SOI
}

// Walks a JPEG's marker segments from after its start-of-image marker until the first whose
// marker stop() accepts; the result, and at the offset just after that segment's marker.
template <typename Stop>
PhotoHeaderResult walk_jpeg(Bytes b, std::size_t& at, Stop stop) {
    at = 2;
    for (;;) {
        if (at >= b.size()) return PhotoHeaderResult::Short;
        if (b[at] != kJpegMarker) return PhotoHeaderResult::Damaged;
        while (at < b.size() && b[at] == kJpegMarker) ++at;  // fill bytes
        if (at >= b.size()) return PhotoHeaderResult::Short;
        const std::uint8_t marker = b[at++];
        if (stop(marker)) return PhotoHeaderResult::Ok;
        if (marker == 0x00 || marker == kJpegEndOfImage || marker == kJpegStartOfScan)
            return PhotoHeaderResult::Damaged;
        if (jpeg_marker_stands_alone(marker)) continue;
        if (b.size() - at < 2) return PhotoHeaderResult::Short;
        const std::size_t length = be16(b, at);
        if (length < 2) return PhotoHeaderResult::Damaged;
        at += length;
    }
}

PhotoHeader jpeg_header(Bytes b) {
    std::size_t at = 0;
    const PhotoHeaderResult walked = walk_jpeg(b, at, is_jpeg_frame_header);
    if (walked != PhotoHeaderResult::Ok) return failed(PhotoFormat::Jpeg, walked);
    if (b.size() - at < 7) return failed(PhotoFormat::Jpeg, PhotoHeaderResult::Short);
    if (be16(b, at) < 7) return failed(PhotoFormat::Jpeg, PhotoHeaderResult::Damaged);
    return sized(PhotoFormat::Jpeg, static_cast<long>(be16(b, at + 5)), static_cast<long>(be16(b, at + 3)));
}

PhotoHeader bmp_header(Bytes b) {
    if (b.size() < kBmpInfoOffset + 4) return failed(PhotoFormat::Bmp, PhotoHeaderResult::Short);
    const std::uint32_t info_bytes = le32(b, kBmpInfoOffset);
    if (info_bytes == kBmpCoreHeaderBytes) {
        if (b.size() < kBmpInfoOffset + 8) return failed(PhotoFormat::Bmp, PhotoHeaderResult::Short);
        return sized(PhotoFormat::Bmp, static_cast<long>(le16(b, 18)), static_cast<long>(le16(b, 20)));
    }
    if (info_bytes < kBmpSmallestInfoBytes) return failed(PhotoFormat::Bmp, PhotoHeaderResult::Damaged);
    if (b.size() < kBmpInfoOffset + 12) return failed(PhotoFormat::Bmp, PhotoHeaderResult::Short);
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    const auto height = static_cast<std::int32_t>(le32(b, 22));
    return sized(PhotoFormat::Bmp, width, static_cast<long>(std::llabs(static_cast<long long>(height))));
}

PhotoHeader webp_header(Bytes b) {
    if (b.size() < kWebpChunkData) return failed(PhotoFormat::Webp, PhotoHeaderResult::Short);
    if (begins_with(b, kWebpChunkOffset, "VP8 ")) {
        if (b.size() < kWebpChunkData + 10) return failed(PhotoFormat::Webp, PhotoHeaderResult::Short);
        const std::size_t start = kWebpChunkData + 3;  // after the 3-byte frame tag
        if (b[start] != 0x9D || b[start + 1] != 0x01 || b[start + 2] != 0x2A)
            return failed(PhotoFormat::Webp, PhotoHeaderResult::Damaged);
        return sized(PhotoFormat::Webp, static_cast<long>(le16(b, start + 3) & 0x3FFF),
                     static_cast<long>(le16(b, start + 5) & 0x3FFF));
    }
    if (begins_with(b, kWebpChunkOffset, "VP8L")) {
        if (b.size() < kWebpChunkData + 5) return failed(PhotoFormat::Webp, PhotoHeaderResult::Short);
        if (b[kWebpChunkData] != kVp8lSignature) return failed(PhotoFormat::Webp, PhotoHeaderResult::Damaged);
        const std::uint32_t bits = le32(b, kWebpChunkData + 1);
        return sized(PhotoFormat::Webp, static_cast<long>(bits & 0x3FFF) + 1,
                     static_cast<long>((bits >> 14) & 0x3FFF) + 1);
    }
    if (begins_with(b, kWebpChunkOffset, "VP8X")) {
        if (b.size() < kWebpChunkData + 10) return failed(PhotoFormat::Webp, PhotoHeaderResult::Short);
        if ((b[kWebpChunkData] & kVp8xAnimationFlag) != 0)
            return failed(PhotoFormat::Webp, PhotoHeaderResult::Animated);
        return sized(PhotoFormat::Webp, static_cast<long>(le24(b, kWebpChunkData + 4)) + 1,
                     static_cast<long>(le24(b, kWebpChunkData + 7)) + 1);
    }
    return failed(PhotoFormat::Webp, PhotoHeaderResult::Damaged);
}

}  // namespace

PhotoHeader read_photo_header(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= kPngSignature.size() &&
        std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0)
        return png_header(bytes);
    if (bytes.size() >= 3 && bytes[0] == kJpegMarker && bytes[1] == kJpegStartOfImage && bytes[2] == kJpegMarker)
        return jpeg_header(bytes);
    if (begins_with(bytes, 0, "BM")) return bmp_header(bytes);
    if (begins_with(bytes, 0, "RIFF") && begins_with(bytes, 8, "WEBP")) return webp_header(bytes);
    return PhotoHeader{};
}

bool png_is_whole(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kChunkFrame = 12;  // length, type, and the CRC after the data
    std::size_t at = kPngSignature.size();
    while (bytes.size() - at >= kChunkFrame) {
        const std::size_t length = be32(bytes, at);
        if (length > bytes.size() - at - kChunkFrame) return false;
        if (begins_with(bytes, at + 4, "IEND")) return true;
        at += kChunkFrame + length;
    }
    return false;
}

namespace {

// The bytes of IDAT data in a PNG that png_is_whole accepts, up to its IEND.
std::uint64_t png_data_bytes(Bytes b) {
    std::uint64_t total = 0;
    for (std::size_t at = kPngSignature.size(); !begins_with(b, at + 4, "IEND"); at += 12 + be32(b, at))
        if (begins_with(b, at + 4, "IDAT")) total += be32(b, at);
    return total;
}

// Deflate codes at most 258 bytes in 2 bits: no stream is shorter than its data / 1032.
constexpr std::uint64_t kDeflateMostRatio = 1032;

bool png_data_suffices(Bytes b, const PhotoHeader& h) {
    if (!png_is_whole(b) || b.size() < kPngSizeEnd + 2) return false;
    const std::uint64_t depth = b[24];
    const std::uint8_t colour_type = b[25];
    const std::uint64_t channels = colour_type == 2 ? 3 : colour_type == 4 ? 2 : colour_type == 6 ? 4 : 1;
    const std::uint64_t row_bytes = 1 + (static_cast<std::uint64_t>(h.width) * channels * depth + 7) / 8;
    return png_data_bytes(b) >= row_bytes * static_cast<std::uint64_t>(h.height) / kDeflateMostRatio;
}

// A Huffman-coded JPEG spends at least a bit on every 8 x 8 block of its first component (the
// code of its DC value); arithmetic coding (SOF9-SOF15) can spend less.
bool jpeg_data_suffices(Bytes b, const PhotoHeader& h) {
    std::size_t at = 0;
    std::uint8_t frame = 0;
    const auto frame_header = [&frame](std::uint8_t marker) {
        if (!is_jpeg_frame_header(marker)) return false;
        frame = marker;
        return true;
    };
    if (walk_jpeg(b, at, frame_header) != PhotoHeaderResult::Ok) return false;
    if (frame >= 0xC9) return true;
    const std::uint64_t blocks =
        static_cast<std::uint64_t>((h.width + 7) / 8) * static_cast<std::uint64_t>((h.height + 7) / 8);
    return b.size() >= blocks / 8;
}

// An uncompressed BMP (compression 0 or 3) holds every row, padded to 4 bytes, after its pixel
// data offset; run-length BMPs may skip pixels and have no such bound.
bool bmp_data_suffices(Bytes b, const PhotoHeader& h) {
    const std::uint32_t info_bytes = le32(b, kBmpInfoOffset);
    std::uint32_t bits = 24, compression = 0;
    if (info_bytes == kBmpCoreHeaderBytes) {
        if (b.size() < 26) return false;
        bits = le16(b, 24);
    } else {
        if (b.size() < 34) return false;
        bits = le16(b, 28);
        compression = le32(b, 30);
    }
    if (compression != 0 && compression != 3) return true;
    const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * bits + 31) / 32 * 4;
    const std::uint64_t offset = le32(b, 10);
    return b.size() >= offset + stride * static_cast<std::uint64_t>(h.height - 1) +
                           (static_cast<std::uint64_t>(h.width) * bits + 7) / 8;
}

}  // namespace

bool photo_data_suffices(std::span<const std::uint8_t> bytes, const PhotoHeader& header) {
    if (header.result != PhotoHeaderResult::Ok) return false;
    switch (header.format) {
        case PhotoFormat::Png: return png_data_suffices(bytes, header);
        case PhotoFormat::Jpeg: return jpeg_data_suffices(bytes, header);
        case PhotoFormat::Bmp: return bmp_data_suffices(bytes, header);
        case PhotoFormat::Webp: return true;  // lossless WebP may code a large flat picture in a few bytes
        case PhotoFormat::None: break;
    }
    return false;
}

bool jpeg_is_whole(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    if (walk_jpeg(bytes, at, [](std::uint8_t marker) { return marker == kJpegStartOfScan; }) != PhotoHeaderResult::Ok)
        return false;
    // In the entropy-coded data a marker byte is always followed by 0 or a restart marker, so the
    // first FF D9 after the scan header is the end of the image.
    for (std::size_t i = at; i + 1 < bytes.size(); ++i)
        if (bytes[i] == kJpegMarker && bytes[i + 1] == kJpegEndOfImage) return true;
    return false;
}

const char* photo_format_name(PhotoFormat format) {
    switch (format) {
        case PhotoFormat::Png: return "PNG";
        case PhotoFormat::Jpeg: return "JPEG";
        case PhotoFormat::Bmp: return "BMP";
        case PhotoFormat::Webp: return "WebP";
        case PhotoFormat::None: break;
    }
    return "";
}

}  // namespace kit
