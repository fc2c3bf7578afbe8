// The GIF file format: the first frame of a file, decoded into palette indices on its logical
// screen.
#pragma once

#include <cstdint>
#include <span>

#include "kit/picture.h"

namespace kit {

enum class GifResult { Complete, Partial, Unreadable };

// Decodes the first frame into out with its palette (the local table, else the global one, else
// none, which keeps the mode's palette), placed on its logical screen of the background colour
// when the frame lies inside a screen of an acceptable size. Partial: the data ended or went
// wrong part-way, and the pixels decoded until then are kept (the rest background). Unreadable:
// out holds nothing to draw.
GifResult decode_gif(std::span<const std::uint8_t> file, Picture& out);

}  // namespace kit
