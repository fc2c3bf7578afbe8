// The headers of the true-colour file formats the kit shows through SDL2_image (PNG, JPEG, BMP
// and WebP): which format a file is, by its first bytes, and the picture's size, read without
// decoding anything so that an over-large picture is refused before memory is set aside for it.
//
//   PNG   8-byte signature, then the IHDR chunk: width and height, 32 bits each, big-endian
//   JPEG  FF D8, then marker segments up to the first frame header (SOF0-SOF15 but for DHT, JPG
//         and DAC): precision, height, width (16 bits each, big-endian)
//   BMP   "BM", 14-byte file header, then the info header: its size (12 for the old OS/2 header,
//         16-bit width and height; 16 and more, 32-bit signed width and height, little-endian;
//         a negative height is a picture stored top row first)
//   WebP  "RIFF", length, "WEBP", then the first chunk: "VP8 " (14-bit sizes after the frame
//         tag and start code), "VP8L" (14-bit sizes less one after the signature byte) or "VP8X"
//         (flags, 24-bit canvas sizes less one; flag 0x02 marks an animation)
#pragma once

#include <cstdint>
#include <span>

namespace kit {

enum class PhotoFormat { None, Png, Jpeg, Bmp, Webp };

enum class PhotoHeaderResult {
    Ok,        // format and size read
    Unknown,   // the bytes begin as none of the four formats
    Short,     // a known format whose bytes end before its size (more of the file may hold it)
    Damaged,   // a known format whose header cannot be right (a size of 0, a broken segment)
    Animated,  // an animated WebP, which SDL2_image does not decode
};

struct PhotoHeader {
    PhotoHeaderResult result = PhotoHeaderResult::Unknown;
    PhotoFormat format = PhotoFormat::None;
    long width = 0;
    long height = 0;
};

// Reads the format and size from the first bytes of a file (all of it, or as much as was read).
PhotoHeader read_photo_header(std::span<const std::uint8_t> bytes);

// Whether a whole PNG file holds every chunk up to IEND (lengths, data and CRCs inside the file).
bool png_is_whole(std::span<const std::uint8_t> bytes);
// Whether a whole file (whose header read Ok) can hold the picture its header claims: a PNG whole
// and with at least the compressed data the size needs at deflate's best ratio, a Huffman-coded
// JPEG at least a bit for every 8 x 8 block, an uncompressed BMP every row. A file that cannot is
// damaged, and is refused before a decoder sets memory aside for the size it claims.
bool photo_data_suffices(std::span<const std::uint8_t> bytes, const PhotoHeader& header);
// Whether a whole JPEG file holds its end-of-image marker after the first scan (the decoder shows
// a JPEG that is cut short with its missing part grey, without a word).
bool jpeg_is_whole(std::span<const std::uint8_t> bytes);

// How the picture is to be turned from the way it is stored, as EXIF's Orientation tag says it
// (kept in a JPEG's APP1 segment, a PNG's eXIf chunk, a WebP's EXIF chunk; photo_exif.cpp): 1 as
// stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top to bottom, 5 mirrored
// across the diagonal from the top-left, 6 to be turned a quarter clockwise, 7 mirrored across the
// other diagonal, 8 to be turned a quarter anticlockwise. 1 when the file has no tag or a damaged
// one: a file that cannot say how it is meant is shown as it is stored.
int read_photo_orientation(std::span<const std::uint8_t> bytes, PhotoFormat format);

// The format's name as messages spell it ("PNG", "JPEG", "BMP", "WebP"; "" for None).
const char* photo_format_name(PhotoFormat format);

}  // namespace kit
