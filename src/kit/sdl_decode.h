// The kit's use of SDL2_image: decoding PNG, JPEG, BMP and WebP pictures held in memory into
// true-colour pictures. No SDL subsystem is started; SDL types stay inside sdl_decode.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/photo_format.h"
#include "kit/picture.h"
#include "kit/true_colour.h"

namespace kit {

// Decodes a file of that format into out, transparency laid on black. The caller has checked the
// header's size (read_photo_header, photo_size_ok); a picture the decoder makes of another size
// is refused all the same, and a PNG cut short (png_is_whole) is not given to the decoder. False when the decoder fails
// (error gets its message) or gives a picture of a refused size; out is then empty.
bool sdl_decode_photo(std::span<const std::uint8_t> bytes, PhotoFormat format, TrueColourPicture& out,
                      std::string& error);

// The same, handing the picture to use (with context) before it is let go: the decoder's own
// pixels when they are 3-byte RGB (no copy is made), else a copy in that layout.
using TrueColourUse = void (*)(const TrueColourView& picture, void* context);
bool sdl_decode_photo_to(std::span<const std::uint8_t> bytes, PhotoFormat format, TrueColourUse use, void* context,
                         std::string& error);

// Whether this system's SDL2_image reads the format (WebP support is optional in SDL2_image).
bool sdl_reads(PhotoFormat format);

}  // namespace kit
