// Finding EXIF's Orientation tag in a true-colour file. Everything read is bounded by the bytes at
// hand and every offset is checked before it is followed; anything that does not add up gives 1
// (as stored), since a photo shown as stored is what the host saw before.
//
//   TIFF   "II" (little-endian) or "MM" (big-endian), 42, the offset of the first directory; a
//          directory is a 16-bit count of 12-byte entries (tag, type, count, value), in tag order.
//          Orientation is tag 0x0112, one SHORT (type 3), its value in the entry's first 2 bytes.
//   JPEG   an APP1 segment (FF E1) whose data begins "Exif\0\0", then TIFF, before the first scan
//   PNG    an "eXIf" chunk: TIFF
//   WebP   an "EXIF" chunk among the RIFF chunks: TIFF (some writers put "Exif\0\0" before it)
#include <cstring>

#include "kit/photo_format.h"

namespace kit {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr int kAsStored = 1;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTiffShort = 3;
constexpr std::size_t kTiffEntryBytes = 12;
constexpr char kExifPrefix[] = "Exif\0";  // with its terminator: 6 bytes
constexpr std::size_t kExifPrefixBytes = sizeof kExifPrefix;

bool holds(Bytes b, std::size_t at, std::size_t n) { return at <= b.size() && b.size() - at >= n; }
bool has_text(Bytes b, std::size_t at, const char* text, std::size_t n) {
    return holds(b, at, n) && std::memcmp(b.data() + at, text, n) == 0;
}
std::uint32_t be16(Bytes b, std::size_t at) { return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]); }
std::uint32_t be32(Bytes b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
std::uint32_t le16(Bytes b, std::size_t at) { return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8); }
std::uint32_t le32(Bytes b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

int tiff_orientation(Bytes t) {
    if (!holds(t, 0, 8)) return kAsStored;
    const bool little = t[0] == 'I' && t[1] == 'I';
    if (!little && !(t[0] == 'M' && t[1] == 'M')) return kAsStored;
    const auto u16 = [&](std::size_t at) { return little ? le16(t, at) : be16(t, at); };
    const auto u32 = [&](std::size_t at) { return little ? le32(t, at) : be32(t, at); };
    if (u16(2) != 42) return kAsStored;
    const std::size_t directory = u32(4);
    if (!holds(t, directory, 2)) return kAsStored;
    const std::size_t count = u16(directory);
    if (!holds(t, directory + 2, count * kTiffEntryBytes)) return kAsStored;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + i * kTiffEntryBytes;
        if (u16(entry) != kOrientationTag) continue;
        if (u16(entry + 2) != kTiffShort || u32(entry + 4) != 1) return kAsStored;
        const std::uint32_t value = u16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : kAsStored;
    }
    return kAsStored;
}

int exif_orientation(Bytes data) {
    if (has_text(data, 0, kExifPrefix, kExifPrefixBytes)) data = data.subspan(kExifPrefixBytes);
    return tiff_orientation(data);
}

int jpeg_orientation(Bytes b) {
    constexpr std::uint8_t kApp1 = 0xE1, kStartOfScan = 0xDA, kEndOfImage = 0xD9;
    std::size_t at = 2;  // after the start-of-image marker
    while (holds(b, at, 4) && b[at] == 0xFF) {
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        const std::size_t length = be16(b, at + 2);
        if (length < 2 || !holds(b, at + 2, length)) break;
        const Bytes data = b.subspan(at + 4, length - 2);
        if (marker == kApp1 && has_text(data, 0, kExifPrefix, kExifPrefixBytes)) return exif_orientation(data);
        at += 2 + length;
    }
    return kAsStored;
}

int png_orientation(Bytes b) {
    std::size_t at = 8;  // after the signature
    while (holds(b, at, 12)) {
        const std::size_t length = be32(b, at);
        if (!holds(b, at + 8, length)) break;
        if (has_text(b, at + 4, "eXIf", 4)) return exif_orientation(b.subspan(at + 8, length));
        if (has_text(b, at + 4, "IEND", 4)) break;
        at += 12 + length;
    }
    return kAsStored;
}

int webp_orientation(Bytes b) {
    std::size_t at = 12;  // after "RIFF", its length and "WEBP"
    while (holds(b, at, 8)) {
        const std::size_t length = le32(b, at + 4);
        if (!holds(b, at + 8, length)) break;
        if (has_text(b, at, "EXIF", 4)) return exif_orientation(b.subspan(at + 8, length));
        at += 8 + length + (length & 1);  // chunks are padded to an even length
    }
    return kAsStored;
}

}  // namespace

int read_photo_orientation(std::span<const std::uint8_t> bytes, PhotoFormat format) {
    switch (format) {
        case PhotoFormat::Jpeg: return jpeg_orientation(bytes);
        case PhotoFormat::Png: return png_orientation(bytes);
        case PhotoFormat::Webp: return webp_orientation(bytes);
        case PhotoFormat::Bmp:
        case PhotoFormat::None: break;
    }
    return kAsStored;
}

}  // namespace kit
