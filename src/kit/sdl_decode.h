// The kit's use of SDL2_image: decoding a picture held in memory into palette indices. No SDL
// subsystem is started; SDL types stay inside sdl_decode.cpp.
#pragma once

#include <cstdint>
#include <span>

#include "kit/picture.h"

namespace kit {

enum class SdlFormat { Pcx, Gif };

// Decodes bytes as the format into an 8-bit indexed picture with the decoder's palette. False when
// the decoder fails, gives no indexed picture, or gives one larger than kMaxPictureSide.
bool sdl_decode(std::span<const std::uint8_t> bytes, SdlFormat format, Picture& out);

}  // namespace kit
