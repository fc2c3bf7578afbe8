// The kit's use of libjpeg-turbo: decoding a JPEG held in memory at the smallest of its DCT
// scalings (1/8, 1/4, 1/2, or whole) that is still at least the size it will be shown at, so a
// 12-megapixel photo is decoded at a quarter of its pixels or fewer. turbojpeg's types stay
// inside jpeg_decode.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/picture.h"

namespace kit {

// Decodes the JPEG into out, scaled down by the largest factor that keeps it at least at_least_w x
// at_least_h (as stored, before any turn); 0 for either keeps it whole. The caller has checked the
// header's size (read_photo_header, photo_size_ok). A JPEG cut short decodes with its missing part
// grey, as libjpeg makes it. False when the decoder fails (error gets its message); out is then
// empty.
bool jpeg_decode(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, TrueColourPicture& out,
                 std::string& error);

}  // namespace kit
