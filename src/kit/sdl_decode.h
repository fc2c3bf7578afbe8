// The kit's use of SDL2_image: decoding a PCX picture held in memory into palette indices. No SDL
// subsystem is started; SDL types stay inside sdl_decode.cpp.
#pragma once

#include <cstdint>
#include <span>

#include "kit/picture.h"

namespace kit {

// Decodes a PCX file held in memory into an 8-bit indexed picture with the decoder's palette.
// False when the decoder fails, gives no indexed picture, or gives one larger than kMaxPictureSide.
bool sdl_decode_pcx(std::span<const std::uint8_t> bytes, Picture& out);

}  // namespace kit
