// The kit's use of libwebp: decoding an opaque still WebP held in memory straight into a
// true-colour picture. libwebp's types stay
// inside webp_decode.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/picture.h"

namespace kit {

// Decodes the WebP into out. The caller has checked the header's size (read_photo_header,
// photo_size_ok); a picture of another size is refused all the same. False with error empty when
// the picture has transparency (SDL2_image lays that on black); false with error set when libwebp
// fails. out is then empty.
bool webp_decode(std::span<const std::uint8_t> bytes, TrueColourPicture& out, std::string& error);

}  // namespace kit
