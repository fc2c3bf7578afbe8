// Turning a decoded photo upright, as its EXIF Orientation (read_photo_orientation) says, before
// it is fitted: a portrait photo stored sideways then fits the screen as the portrait it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/picture.h"
#include "kit/true_colour.h"

namespace kit {

// Turns or mirrors the picture in place for an orientation of 2-8; 1, or any other number,
// leaves it as it is.
void orient_true_colour(TrueColourPicture& picture, int orientation);

// Writes the picture turned or mirrored for an orientation of 1-8 (sides swapped for 5-8) to to,
// each row to_pitch bytes after the one above it.
void orient_into(const TrueColourView& picture, int orientation, std::uint8_t* to, std::size_t to_pitch);

}  // namespace kit
