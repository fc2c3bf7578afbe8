// The PCX file format: the 128-byte header, and decoding the pixel data into palette indices.
//
// Header (little-endian 16-bit words):
//   0 maker (10)   1 version   2 encoding (1 run-length, 0 none)   3 bits per pixel
//   4 xmin  6 ymin  8 xmax  10 ymax   16 palette of 16 RGB triples   65 planes   66 bytes per line
// A 256-colour file ends with the byte 12 and 768 palette bytes. A true-colour file has 8 bits a
// pixel in 3 planes (red, green, blue: each scan line holds the red bytes, then the green, then
// the blue) or in 4, the fourth an opacity, as ImageMagick writes a picture with transparency.
#pragma once

#include <cstdint>
#include <span>

#include "kit/picture.h"

namespace kit {

inline constexpr std::uint8_t kPcxMaker = 10;

struct PcxHeader {
    int version = 0;
    int encoding = 0;
    int bits_per_pixel = 0;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int planes = 0;
    int bytes_per_line = 0;
    long width() const { return static_cast<long>(xmax) - xmin + 1; }
    long height() const { return static_cast<long>(ymax) - ymin + 1; }
};

// Reads the fields of a 128-byte header (no checks).
PcxHeader parse_pcx_header(const std::uint8_t* header);
// Colours the header's pixel layout gives (2, 4, 8, 16 or 256); 0 for a layout the kit cannot show.
int pcx_colours(const PcxHeader& header);
// True when the header describes a picture this kit can decode: a known layout, a size from 1 to
// kMaxPictureSide each way and scan lines long enough for it.
bool pcx_decodable(const PcxHeader& header);
// Whether the layout is true colour (8 bits in 3 or 4 planes), and whether such a header can be
// decoded (a size up to the photo sizes of picture.h, scan lines long enough).
bool pcx_is_true_colour(const PcxHeader& header);
bool pcx_true_colour_decodable(const PcxHeader& header);
// The largest file read for a header's first bytes (a FileLimit): a true-colour PCX may be as
// large as a photo, the rest as large as an indexed picture.
long pcx_file_limit(std::span<const std::uint8_t> head);

// Decodes a whole file whose header is pcx_decodable into out, with its palette. False when the
// data ends early; the rows decoded until then are kept (the rest index 0).
bool decode_pcx(std::span<const std::uint8_t> file, const PcxHeader& header, Picture& out);
// Decodes a whole file whose header is pcx_true_colour_decodable into out, any opacity laid on
// black. False when the data ends early; the rows decoded until then are kept (the rest black).
bool decode_pcx_true_colour(std::span<const std::uint8_t> file, const PcxHeader& header, TrueColourPicture& out);
// The palette a PCX file carries for its layout (for 8 bits: the block at the end of the file when
// present, else none, which keeps the mode's own palette).
void pcx_palette(std::span<const std::uint8_t> file, const PcxHeader& header, Picture& out);

}  // namespace kit
